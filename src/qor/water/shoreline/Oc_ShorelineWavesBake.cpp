// The editing side of the shore: baking the wave list into maps, and keeping the results.

#include "base/Error.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Log.h"
#include "engine/graphics/Draw.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/shoreline/Oc_ShorelineWaves.h"
#include "qor/water/shoreline/ShorelineCommon.h"
#include "qor/water/support/Ocq_CoreUtils.h"

#include <cmath>

using namespace Engine;

namespace Ocq {
namespace {

// Upper limit for the side of the wave maps and of the depth map alike.
constexpr int MaxTextureSize = 4096;

/// How strongly a wave of this height over its default shows: small waves fade faster than they shrink.
float HeightScale(float l) {
    if (l >= 1)
        return l;
    // A ratio of 0.5 gives 0.5 * (0.25 + 0.375) = 0.3125. The pieces meet at 0 and at 1, so there
    // is no jump; negative ratios are only quartered.
    return l >= 0 ? l * (0.25f + 0.75f * l) : l * 0.25f;
}

// fmod keeps the sign of its input, so negative results are moved up by a turn: -90 becomes 270,
// and 725 becomes 5.
float WrapDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

// The vertex list and the four coordinate lists must grow together by four, since the indices
// count on vertOffset. The second quad gets 4, 5, 6 and 6, 5, 7.
void Oc_ShorelineWaves::DataQuadsMesh::WriteDataQuad(Vec3 position, Quat rotation, Vec3 scale, Vec2 uv2Value,
                                                     Vec2 uv3Value, Vec2 uv4Value) {
    const Mat4 matrix = ComposeMatrix(position, rotation, scale);
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        vertices.push_back(TransformPoint(matrix, Vec3(corner - 0.5f, 0)));
        uv.emplace_back(corner, 0);
        uv2.emplace_back(uv2Value, 0);
        uv3.emplace_back(uv3Value, 0);
        uv4.emplace_back(uv4Value, 0);
    }
    const std::uint32_t o = vertOffset;
    triangles.insert(triangles.end(), {o, o + 1, o + 2, o + 2, o + 1, o + 3});
    vertOffset += 4;
}

void Oc_ShorelineWaves::DataQuadsMesh::Apply() {
    MeshData data;
    data.positions = vertices;
    data.indices = triangles;
    data.uv = {uv, uv2, uv3, uv4};
    Mesh& mesh = Base::Require(m_Mesh, "The mesh of the quads");
    mesh.SetData(std::move(data));
    // Bounds this large keep the quads from being culled wherever the area lies.
    mesh.SetBounds({mesh.GetBounds().center, Vec3(100000)});
}

// Loads only what showing the waves needs too; the bake material and the depth camera are made by
// BakeWavesToTexture at its first run.
Task<> Oc_ShorelineWaves::InitialiseShorelineEditorResources(std::string GUID) {
    co_await InitializeShorelineResources(std::move(GUID));
}

// Turns each wave into a flat quad, draws the quads into two pairs of maps, renders the depths,
// and gives the results to the water. Nothing is written to disk. An empty list ends it quietly,
// even with an area size that would otherwise throw.
Task<> Oc_ShorelineWaves::BakeWavesToTexture(int areaSize, Vec3 shorelineAreaPos,
                                             float curvedSurfacesQualityScale, Vec3 waterPos,
                                             std::string GUID) {
    const Handle<Oc_ShorelineWaves> self = this;
    const std::shared_ptr<ShorelineData> data = co_await GetShorelineData(std::move(GUID));
    if (!self || !data || data->ShorelineWaves.empty())
        co_return;
    if (areaSize <= 0)
        throw Base::ArgumentError("The shore area must have a positive size.");
    // Two texels per metre up to the limit: 512 gives 1024, and 3000 gives 4096. The inner minimum
    // keeps the doubling from overflowing.
    const int texSize = std::min(2 * std::min(areaSize, MaxTextureSize), MaxTextureSize);
    const float depthSize = curvedSurfacesQualityScale * static_cast<float>(texSize);
    // Written as a negation so that a NaN scale is refused too.
    if (!(depthSize >= 1))
        throw Base::ArgumentError("The depth map must have at least one texel.");

    if (!std::exchange(m_AreEditorResourcesInitialized, true)) {
        if (!m_BakeMaterial)
            m_BakeMaterial = Ocq_CoreUtils::CreateMaterial("Hidden/Pelagord/Ocq/ShorelineWavePosition");
        m_DepthCamera =
            Oc_WaterOrthoDepth::InitializeDepthCamera(nearPlaneDepth, farPlaneDepth, GetTransform());
    }
    for (Handle<Mesh>& mesh : m_QuadMeshes)
        if (!mesh)
            mesh = Create<Mesh>();
    std::array<DataQuadsMesh, 2> builders{DataQuadsMesh(m_QuadMeshes[0]), DataQuadsMesh(m_QuadMeshes[1])};

    // Metres per texel. Sizes and positions are rounded to whole texels: with 512 m on 1024
    // texels, u is 0.5 and a width of 14.3 becomes 14.5.
    const float u = static_cast<float>(areaSize) / static_cast<float>(texSize);
    const auto snap = [u](float metres) { return u * std::nearbyint(metres / u); };
    for (const ShorelineWaveInfo& wave : data->ShorelineWaves) {
        const float sx = snap(wave.ScaleX);
        const float sz = snap(wave.ScaleZ);
        const Quat rotation = FromEuler({270, 0, wave.EulerRotation});
        const float l = Shoreline::SizeRatio(wave.ScaleY, wave.DefaultScaleY);
        // u cancels out, which leaves 1 / sx and 1 / sz: a wave of 14 by 16 gives about 0.071 and
        // 0.0625.
        const Vec2 uv2(1 - (u * sx - u) / (u * sx), 1 - (u * sz - u) / (u * sz));
        // Compared with 0 because a negative odd ID leaves -1, not 1. The angle is stored as part
        // of a full turn, so 270 degrees becomes 0.75.
        builders[wave.ID % 2 == 0 ? 0 : 1].WriteDataQuad(
            {snap(wave.PositionX), 0, snap(wave.PositionZ)}, rotation, {sx, sz, 0}, uv2,
            {HeightScale(l), wave.TimeOffset}, {WrapDegrees(ToEuler(rotation).y) / 360, 0});
    }
    // Both are applied even when one has no quads, so that nothing of an earlier bake stays in its
    // mesh.
    for (DataQuadsMesh& builder : builders)
        builder.Apply();
    WaveRT1.Alloc("waves1_rt", texSize, texSize, 0, TextureFormat::Rgba16F);
    WaveRT2.Alloc("waves2_rt", texSize, texSize, 0, TextureFormat::Rgba16F);
    DataRT1.Alloc("wavesData1_rt", texSize, texSize, 0, TextureFormat::Rgba16F);
    DataRT2.Alloc("wavesData2_rt", texSize, texSize, 0, TextureFormat::Rgba16F);

    m_BakeMaterial->SetVector(Shoreline::GetIds().areaPosition, Vec4(shorelineAreaPos, 0));
    m_BakeMaterial->SetFloat(Shoreline::GetIds().areaSize, static_cast<float>(areaSize));
    // One draw fills the map and the data target of a pair at once, which is why both were
    // allocated with the same size.
    for (auto [waves, values, mesh] : {std::tuple{&WaveRT1, &DataRT1, &m_QuadMeshes[0]},
                                       std::tuple{&WaveRT2, &DataRT2, &m_QuadMeshes[1]}}) {
        const Draw::TargetScope scope({waves->Get(), values->Get()});
        Draw::Clear(Colors::Clear);
        Draw::Triangles(**mesh, *m_BakeMaterial, 0);
    }

    // Depth is taken from the component's own height; the height of shorelineAreaPos is not used
    // for it.
    const Vec3 depthPosition(shorelineAreaPos.x, GetTransform().Position().y, shorelineAreaPos.z);
    // Limited as a float first, since converting a value beyond the range of int is undefined.
    Oc_WaterOrthoDepth::RenderDepth(m_DepthCamera, DepthRT, depthPosition, areaSize,
                                    std::min(static_cast<int>(std::min(depthSize, 1e9f)), MaxTextureSize));
    if (!DepthParams)
        DepthParams = std::make_shared<OrthoDepthParams>();
    // Must precede the update below, which passes depth values on only when a record exists.
    DepthParams->SetData(areaSize, waterPos);
    UpdateShaderParameters();
}

void Oc_ShorelineWaves::SavesWavesParamsToDataFolder(std::string_view GUID,
                                                     std::string_view pathToBakedDataFolder) {
    if (m_Releases > 0) // The list was emptied then, not by an edit.
        return Log::Warning("The shoreline waves were released; their stored list stays as it is.");
    std::optional<std::string> folder;
    // With a folder given, the GUID becomes part of the path here, so it must be a plain name.
    // Otherwise an error is logged and nothing is written.
    if (pathToBakedDataFolder.empty())
        folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID);
    else if (Base::IsPlainPathComponent(GUID))
        folder = Base::CombinePath(pathToBakedDataFolder, Shoreline::Folder, GUID);
    else
        Log::Error("The water GUID '" + std::string(GUID) + "' cannot name a folder.");
    if (folder)
        Oc_Extensions::SerializeToFile(Base::CombinePath(*folder, Shoreline::WaveList), m_Data);
}

void Oc_ShorelineWaves::SaveWavesToDataFolder(std::string_view GUID) {
    SavesWavesParamsToDataFolder(GUID, "");
    const std::optional<std::string> folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID);
    if (!folder)
        return;
    const auto save = [&](const TemporaryRenderTexture& target, std::string_view name, TextureFormat format) {
        Oc_Extensions::SaveRenderTextureToFile(target.Get(), Base::CombinePath(*folder, name), format, true);
    };
    save(WaveRT1, Shoreline::WaveMap1, TextureFormat::Rgba16F);
    save(WaveRT2, Shoreline::WaveMap2, TextureFormat::Rgba16F);
    // The data maps are baked with four channels but stored with two, so only red and green reach
    // the file.
    save(DataRT1, Shoreline::WaveDataMap1, TextureFormat::Rg16F);
    save(DataRT2, Shoreline::WaveDataMap2, TextureFormat::Rg16F);
}

// The map and its record belong together: without the record, a later load leaves the depth values
// out.
void Oc_ShorelineWaves::SaveOrthoDepth(std::string_view GUID) {
    const std::optional<std::string> folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID);
    if (!folder)
        return;
    Oc_WaterOrthoDepth::SaveDepthTextureToFile(DepthRT, Base::CombinePath(*folder, Shoreline::DepthMap));
    Oc_WaterOrthoDepth::SaveDepthDataToFile(DepthParams, Base::CombinePath(*folder, Shoreline::DepthData));
}

// Does not count as a release, so the emptied list can be filled and saved again.
void Oc_ShorelineWaves::ClearShorelineWavesWithFoam(std::string_view GUID) {
    ClearFoam();
    if (m_Data)
        m_Data->ShorelineWaves.clear();
    if (const std::optional<std::string> folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID))
        Base::DeleteFolder(*folder);
    ReleaseEditorResources();
}

} // namespace Ocq
