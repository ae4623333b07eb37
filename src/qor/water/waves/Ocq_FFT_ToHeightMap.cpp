/*
 * Renders the heights of one water tile into a texture, has a compute shader fill a buffer from
 * it, and reads that buffer back into an array that answers surface queries. An update starts this
 * chain and returns; the coroutine ends it later by filling the array, setting the flag that
 * queries test and raising the event. `WaterInstance` must be set before the first update, which
 * builds the resources with it.
 */
#include "qor/water/waves/Ocq_FFT_ToHeightMap.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Log.h"
#include "engine/graphics/Draw.h"
#include "engine/scene/Transform.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"

using namespace Engine;

namespace Ocq {
namespace {

constexpr int GroupSide = 8;
constexpr std::string_view ComputeShaderName = "Common/FFT/ComputeFFT_Height";

// Wider than the tile, because the waves also move its vertices sideways.
MeshData MakeGrid(std::uint32_t size) {
    // Positions run from -0.55 to 0.55 and uv from 0 to 1.1. A size of 8 gives 9 x 9 vertices and
    // 384 indices.
    MeshData grid;
    for (std::uint32_t row = 0; row <= size; ++row) {
        for (std::uint32_t column = 0; column <= size; ++column) {
            const Vec2 uv = Vec2(column, row) * 1.1f / static_cast<float>(size);
            grid.positions.emplace_back(uv.x - 0.55f, 0, uv.y - 0.55f);
            grid.uv[0].emplace_back(uv, 0);
            const std::uint32_t here = row * (size + 1) + column;
            const std::uint32_t above = here + size + 1;
            // The last row and column begin no cell. At size 8 the first cell has the triangles 0,
            // 9, 1 and 1, 9, 10.
            if (row < size && column < size)
                grid.indices.insert(grid.indices.end(), {here, above, here + 1, here + 1, above, above + 1});
        }
    }
    return grid;
}

} // namespace

void Ocq_FFT_ToHeightMap::UpdateHeightData(int size, float domainScale, float waterHeight) {
    static const PropertyId scaleId("Oc_FFT_DomainScale"), positionId("Oc_FFT_CameraPosition"),
        sizeId("RawHeightDataSize");
    // The dispatch below counts whole groups: a size of 100 would give 12 of them and leave the
    // cells from 96 on unfilled.
    if (size < GroupSide || size % GroupSide != 0)
        throw Base::OutOfRangeError("size");
    m_WaterHeight = waterHeight;
    // A new tile side rebuilds too, although the sizes stay the same: the new buffer makes
    // `ReadBack` drop a result still under way for the old side.
    if (size != lastSize || domainScale != currentHeightDataDomainScale)
        InitializeResources(size);
    currentHeightDataDomainScale = domainScale;

    dataHeightMaterial->SetFloat(scaleId, domainScale);
    dataHeightMaterial->SetVector(positionId, GetTransform().Position());
    const Draw::TargetScope scope({HeighDataTexture.rt});
    Draw::Clear(Colors::Black);
    Draw::Triangles(*heightDataMesh, *dataHeightMaterial, 0);

    isHeightDataUpdated = false;
    computeShader->Values().SetFloat(sizeId, size);
    computeShader->Values().SetFloat(scaleId, domainScale);
    computeShader->Dispatch(0, {size / GroupSide, size / GroupSide, 1});
    (void)ReadBack();
}

Task<> Ocq_FFT_ToHeightMap::ReadBack() {
    // Both handles are taken before the wait, to tell afterwards whether the component still
    // exists and still uses this buffer.
    const Handle<Ocq_FFT_ToHeightMap> self = this;
    const Handle<ComputeBuffer> buffer = computeBuffer;
    Base::Bytes cells;
    try {
        cells = co_await buffer->ReadBack();
    } catch (const Base::InvalidOperationError&) {
        Log::Info("FFT HeightData GPU readback error detected.");
        co_return;
    }
    // `self` is tested first, because `computeBuffer` is a member and cannot be read once the
    // component is gone.
    if (!self || computeBuffer != buffer)
        co_return;

    // The bytes are copied straight over the structs, so their layout must match the buffer's:
    // 1024 bytes make 64 cells, a tile of 8 x 8.
    static_assert(sizeof(FFTHeightData) == 16);
    rawHeightData.resize(cells.size() / sizeof(FFTHeightData));
    std::ranges::copy(cells, reinterpret_cast<std::uint8_t*>(rawHeightData.data()));
    isHeightDataUpdated = true;
    IsDataReadCompleted.Raise();
}

Oc_WaterSurfaceData Ocq_FFT_ToHeightMap::GetWaterSurfaceData(Vec3 worldPosition) const {
    if (!isHeightDataUpdated)
        return {true, worldPosition};
    // With a side of 10 and a size of 8, x = 6 wraps to cell 0 and z = -6 to cell 7, which gives
    // index 56.
    const int cell = TileCellAt(worldPosition, currentHeightDataDomainScale, lastSize, lastSize);
    // The array's length comes from the bytes that arrived, not from `lastSize`, so it is tested
    // as well.
    if (cell < 0 || cell >= std::ssize(rawHeightData))
        return {false, worldPosition};
    return {true, {worldPosition.x, rawHeightData[cell].height + m_WaterHeight, worldPosition.z}};
}

void Ocq_FFT_ToHeightMap::InitializeMaterials(WaterSystem& water) {
    if (!dataHeightMaterial)
        dataHeightMaterial = Ocq_CoreUtils::CreateMaterial("Hidden/Pelagord/Ocq/FFT_ToHeightMap");
    water.AddMaterialToWaterRendering(dataHeightMaterial);
}

void Ocq_FFT_ToHeightMap::Release() {
    Oc_Extensions::SafeDestroy(dataHeightMaterial, heightDataMesh, computeBuffer, computeShader);
    HeighDataTexture.Release();
    isHeightDataUpdated = false;
    // No valid size is 0, so the next update builds everything again.
    lastSize = 0;
}

void Ocq_FFT_ToHeightMap::InitializeResources(int size) {
    isHeightDataUpdated = false;
    // Stays 0 until the end, so that after an exception halfway the next update starts the build
    // again.
    lastSize = 0;
    HeighDataTexture.Alloc("HeighDataRT", size, size, 0, TextureFormat::R16F);
    if (!computeShader)
        computeShader =
            Base::Require(BuiltInResources::Load<ComputeShader>(ComputeShaderName), ComputeShaderName).Copy();
    Oc_Extensions::SafeDestroy(computeBuffer);
    computeBuffer = Create<ComputeBuffer>(size * size, static_cast<int>(sizeof(FFTHeightData)));
    computeShader->KernelValues(0).SetTexture("RawHeightDataTex", HeighDataTexture.rt);
    computeShader->KernelValues(0).SetBuffer("RawHeightData", computeBuffer);

    if (!heightDataMesh)
        heightDataMesh = Create<Mesh>();
    heightDataMesh->SetData(MakeGrid(size));
    InitializeMaterials(*WaterInstance);
    lastSize = size;
}

} // namespace Ocq
