#pragma once

#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"

#include <span>

namespace Ocq {

/// Copies up to four textures of one size, texel for texel, into the tiles of one render target, so that a
/// shader that needs them all reads them through one sampler: a phone's GPU may give a stage no more than 16.
/// Tile i lies in column i % columns and row i / columns, counted from the first texel; shaders read a tile
/// with `TileLod` of Water/Tiles.glsl as they would read its texture at its first level, clamped to its
/// edges.
///
///     TexturePack pack{2, 1};
///     material.SetTexture("Oc_Books", pack.Pack({{displacement, normals}}));
///
/// Main thread only. The pack holds the target until `Release` or its own end.
class TexturePack {
public:
    TexturePack(int columns, int rows) : m_Columns(columns), m_Rows(rows) {}
    TexturePack(const TexturePack&) = delete;
    TexturePack& operator=(const TexturePack&) = delete;
    ~TexturePack() { Release(); }

    /// Copies `tiles` again, a missing one as zeros, in a format that holds each of them exactly. Null when
    /// all are missing. Throws `ArgumentError` for more tiles than the pack has.
    Engine::Handle<Engine::RenderTarget> Pack(std::span<const Engine::Handle<Engine::Texture>> tiles);

    /// 1 in component i where tile i's texture gives its nearest texel, for `TileLod`'s `nearest`.
    static Engine::Vec4 Nearest(std::span<const Engine::Handle<Engine::Texture>> tiles);

    void Release();

private:
    int m_Columns;
    int m_Rows;
    Engine::Handle<Engine::RenderTarget> m_Target;
    Engine::Handle<Engine::ComputeShader> m_Kernels;
};

} // namespace Ocq
