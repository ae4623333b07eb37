/*
 * Packs several textures into one render target with a compute shader. Pack measures the tiles,
 * picks the format and its kernel together, rebuilds the target only when size or format changes,
 * then binds and dispatches.
 */
#include "qor/water/support/TexturePack.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Shader.h"
#include "qor/water/support/Oc_Extensions.h"

#include <algorithm>
#include <array>

using namespace Engine;

namespace Ocq {
namespace {

constexpr std::string_view KernelsName = "shaders/Hidden/Pelagord/Ocq/PackTiles";
constexpr int GroupSide = 8;
constexpr int MaxTiles = 4;

// Formats not listed count as four bytes, which selects the widest pack format.
int ChannelBytes(TextureFormat format) {
    switch (format) {
    case TextureFormat::R8:
    case TextureFormat::Rgba8: return 1;
    case TextureFormat::R16F:
    case TextureFormat::Rg16F:
    case TextureFormat::Rgba16F: return 2;
    default: return 4;
    }
}

} // namespace

Handle<RenderTarget> TexturePack::Pack(std::span<const Handle<Texture>> tiles) {
    if (static_cast<int>(tiles.size()) > std::min(m_Columns * m_Rows, MaxTiles))
        throw Base::ArgumentError("A pack has fewer tiles than that.");
    int width = 0;
    int height = 0;
    int bytes = 0;
    for (const Handle<Texture>& tile : tiles) {
        if (!tile)
            continue;
        width = std::max(width, tile->Width());
        height = std::max(height, tile->Height());
        bytes = std::max(bytes, ChannelBytes(tile->Format()));
    }
    // Every present tile adds at least one byte, so zero means that the span is empty or holds
    // only nulls.
    if (bytes == 0) {
        Release();
        return nullptr;
    }

    // The kernels, in the order of their formats.
    const int kernel = bytes == 4 ? 0 : bytes == 2 ? 1 : 2;
    // The widest tile decides: Rgba8 beside Rg16F gives 2 bytes, kernel 1 and Rgba16F.
    const TextureFormat format =
        std::array{TextureFormat::Rgba32F, TextureFormat::Rgba16F, TextureFormat::Rgba8}[kernel];
    const int packWidth = width * m_Columns;
    const int packHeight = height * m_Rows;
    if (!m_Target || m_Target->Width() != packWidth || m_Target->Height() != packHeight ||
        m_Target->Format() != format) {
        // Handles from earlier calls lose their target here, so callers should bind the returned
        // one each time.
        Oc_Extensions::SafeDestroy(m_Target);
        m_Target = Create<RenderTarget>(TextureDescription{
            .width = packWidth, .height = packHeight, .format = format, .allowsRandomWrite = true});
    }
    // A private copy keeps this pack's values out of the shared shader.
    if (!m_Kernels)
        m_Kernels = Base::Require(BuiltInResources::Load<ComputeShader>(KernelsName), KernelsName).Copy();

    static const std::array<PropertyId, MaxTiles> ids{"_Tile0", "_Tile1", "_Tile2", "_Tile3"};
    static const PropertyId tileSizeId("_TileSize"), columnsId("_TileColumns"), packId("_Pack");
    ShaderValues& values = m_Kernels->Values();
    // All four slots are set, so that no texture of an earlier call stays bound.
    for (std::size_t i = 0; i < ids.size(); ++i)
        values.SetTexture(ids[i], i < tiles.size() ? tiles[i] : nullptr);
    values.SetVector(tileSizeId, Vec4(width, height, 0, 0));
    values.SetInt(columnsId, m_Columns);
    values.SetTexture(packId, m_Target);
    // Rounds up to cover the last texels: a width of 100 takes 107 / 8 = 13 groups.
    m_Kernels->Dispatch(
        kernel, {(packWidth + GroupSide - 1) / GroupSide, (packHeight + GroupSide - 1) / GroupSide, 1});
    return m_Target;
}

Vec4 TexturePack::Nearest(std::span<const Handle<Texture>> tiles) {
    Vec4 nearest(0);
    // Textures past the fourth are ignored here, where Pack would throw.
    for (std::size_t i = 0; i < tiles.size() && i < MaxTiles; ++i)
        nearest[static_cast<int>(i)] =
            tiles[i] && tiles[i]->sampling.filter == TextureFilter::Point ? 1.0f : 0.0f;
    return nearest;
}

void TexturePack::Release() {
    Oc_Extensions::SafeDestroy(m_Target, m_Kernels);
}

} // namespace Ocq
