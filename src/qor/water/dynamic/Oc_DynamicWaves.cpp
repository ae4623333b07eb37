/*
 * Simulates ripples on a square of water placed relative to the camera and hands the height and
 * normal textures to the water. A call to RenderWaves collects the objects near the square, turns
 * each into a triangle, draws these into a contact texture and then advances the waves by one step
 * from the two steps before. Three records of textures take turns as older, previous and written.
 * Textures, mesh, material and kernels are made on demand; Release drops them and resets the
 * sizes, so a later RenderWaves builds them anew.
 */
#include "qor/water/dynamic/Oc_DynamicWaves.h"

#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Clock.h"
#include "engine/graphics/Draw.h"
#include "qor/water/Oc_WaterDynamicScripts.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/dynamic/Oc_InteractWithWater.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/Ocq_ShaderConstants.h"

#include <random>

using namespace Engine;

namespace Ocq {
namespace {

using Ocq_ShaderConstants::DynamicWaves;

// Growth by half rounds down, so 2 is the least that grows at all: 2, 3, 4, 6, 9, while 1 would
// stay 1.
constexpr std::size_t FirstDrawCapacity = 2;
constexpr std::string_view StepKernelsName = "shaders/Hidden/Pelagord/Ocq/DynamicWavesStep";
constexpr int StepGroupSide = 8;
constexpr float Sqrt3Sixth = 0.28867513f; // From the centre of an equilateral triangle of side 1 to a side.
constexpr float Sqrt3Third = 0.57735026f; // ... and to a corner.

struct RainIds {
    PropertyId threshold{"Oc_DynamicWavesRainThreshold"};
    PropertyId strength{"Oc_DynamicWavesRainStrength"};
    PropertyId keyword{Oc_DynamicWaves::RainKeyword};
};

const RainIds& Rain() {
    static const RainIds ids;
    return ids;
}

int JitterTurns() {
    static std::minstd_rand generator(std::random_device{}());
    return std::uniform_int_distribution(20, 59)(generator);
}

// Keeps NaN, infinite and empty shapes out of the mesh. A force of 0 or below still passes.
bool IsDrawable(float x, float y, float size, float force) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(force) && std::isfinite(size) && size > 0;
}

} // namespace

void Oc_DynamicWaves::RenderWaves(const Handle<Camera>& currentCamera, int /*fps*/, int areaSize,
                                  int pixelsPerMeter, float propagationSpeed, float rainStrength) {
    const Camera& camera = Base::Require(currentCamera, "The camera of the dynamic waves");
    WaterSystem& water = Base::Require(WaterInstance, "The water of the dynamic waves");
    // Multiplied in 64 bits so that large settings reach the cap below instead of overflowing. 40
    // metres at 34 texels give 1360; past MaxTextureSize the square keeps its size and gets
    // coarser.
    const std::int64_t texels = static_cast<std::int64_t>(areaSize) * pixelsPerMeter;
    if (areaSize <= 0 || pixelsPerMeter <= 0)
        throw Base::ArgumentError("The dynamic waves need a square with texels in it.");
    const int res = static_cast<int>(std::min<std::int64_t>(texels, MaxTextureSize));
    const float area = static_cast<float>(areaSize);
    const float waterLevel = GetTransform().Position().y;
    // Release sets lastWidth to 0 and res is at least 1, so the first call after it allocates
    // again and fills the records that are dereferenced at the end.
    if (res != lastWidth)
        InitializeTextures(res, res);
    if (!GridVBO)
        CreateGridVBO(FirstDrawCapacity);
    if (!m_Material)
        m_Material = Ocq_CoreUtils::CreateMaterial(ShaderName);
    if (!m_StepKernels)
        m_StepKernels =
            Base::Require(BuiltInResources::Load<ComputeShader>(StepKernelsName), StepKernelsName).Copy();

    int count = 0;
    const auto& nearScripts = Oc_WaterDynamicScripts::GetInteractScriptsInArea(InteractPos, areaSize, count);

    InteractPos = Oc_Extensions::GetRelativeToCameraAreaPos(camera, area, waterLevel);
    // A small shift in each step keeps the texel grid from showing in the ripples.
    const float turns = static_cast<float>(Clock::Time()) * static_cast<float>(JitterTurns());
    // The shift has a radius of 5 / res: for an area of 40 that is an eighth of a texel, whatever
    // the resolution.
    InteractPos.x += 5.0f / static_cast<float>(res) * std::sin(turns);
    InteractPos.z += 5.0f / static_cast<float>(res) * std::cos(turns);

    for (int i = 0; i < count; ++i)
        if (const Handle<Oc_InteractWithWater>& script = nearScripts[static_cast<std::size_t>(i)]) {
            const float force = script->GetForce(InteractPos.y);
            AddPositionToDrawArray(InteractPos, script->t().Position() + script->Offset,
                                   script->GetIntersectionSize(), force, area);
        }
    UpdateVBO(area);

    const auto& ids = DynamicWaves();
    const Handle<Texture> objects = dynamicObjectsRT.Get();
    Ocq_CoreUtils::SetFloats(water, {{ids.Oc_DynamicWavesAreaSize, area}});
    Ocq_CoreUtils::SetVectors(water, {{ids.Oc_DynamicWavesWorldPos, Vec4(InteractPos, 0)}});
    Ocq_CoreUtils::SetTextures(water, {{ids.Oc_DynamicObjectsMap, objects}});
    m_Material->SetFloat(ids.Oc_DynamicWavesAreaSize, area);
    m_Material->SetVector(ids.Oc_DynamicWavesWorldPos, Vec4(InteractPos, 0));
    m_Material->SetTexture(ids.Oc_DynamicObjectsMap, objects);

    const bool isRaining = rainStrength > 0.001f;
    if (isRaining) {
        const float rain = Clamp01(rainStrength);
        // More rain lowers the threshold and raises the strength: 0.5 gives about 0.9996 and
        // 0.056, 1 gives about 0.9992 and 0.25. The fifth power keeps light rain near the base of
        // 0.05.
        m_Material->SetFloat(Rain().threshold, 0.9999999f - 0.00079989433f * rain);
        m_Material->SetFloat(Rain().strength, 0.05f + 0.2f * Clamp01(std::pow(rainStrength, 5.0f)));
    }
    Ocq_CoreUtils::SetKeyword(*m_Material, Rain().keyword, isRaining);

    DrawInstancedArrayToTexture(dynamicObjectsRT.Get(), m_Material);

    // The movement since the last call as a share of the side: 0.4 in an area of 40 is 0.01.
    const Vec3 offset = (InteractPos - lastInteractPos) / area;
    UpdateDynamicWavesLod(*m_WavesData[0], *m_WavesData[1], *m_WavesData[2], area, propagationSpeed, offset);
    lastInteractOffset = offset;
    lastInteractPos = InteractPos;
}

void Oc_DynamicWaves::AddPositionToDrawArray(Vec3 areaPos, Vec3 position, float size, float force,
                                             float areaSize) {
    if (currentDrawIdx >= drawPointsX.size())
        IncreaseDrawArray();
    const float half = areaSize / 2;
    // Maps the square to 0 to 1 with its centre at 0.5: in an area of 40, a point 10 to the right
    // lands at 0.5 + 10 / 20 * 0.5 = 0.75. A point outside falls beyond that range and is stored
    // all the same.
    drawPointsX[currentDrawIdx] = 0.5f + (position.x - areaPos.x) / half * 0.5f;
    drawPointsY[currentDrawIdx] = 0.5f + (position.z - areaPos.z) / half * 0.5f;
    drawPointsSize[currentDrawIdx] = size;
    drawPointsForce[currentDrawIdx] = force;
    ++currentDrawIdx;
}

void Oc_DynamicWaves::IncreaseDrawArray() {
    const auto count = static_cast<std::size_t>(static_cast<double>(drawPointsX.size()) * 1.5);
    // One index serves the four arrays, so they grow together, and the mesh is rebuilt to hold one
    // triangle for each slot.
    for (std::vector<float>* points : {&drawPointsX, &drawPointsY, &drawPointsSize, &drawPointsForce})
        points->resize(count);
    Oc_Extensions::SafeDestroy(GridVBO);
    CreateGridVBO(count);
}

// Makes count triangles that share no corners, so each can be moved alone. The positions are
// placeholders that UpdateVBO replaces before the draw. The first uv set marks each corner with a
// 1 in a different component, so interpolation tells a pixel how near it is to each corner.
void Oc_DynamicWaves::CreateGridVBO(std::size_t count) {
    MeshData grid;
    const float side = 1.0f / static_cast<float>(count);
    for (std::size_t t = 0; t < count; ++t) {
        const float corner = static_cast<float>(t) * side;
        grid.positions.insert(grid.positions.end(),
                              {{corner, corner, 0}, {corner + side, corner, 0}, {corner, corner + side, 0}});
        grid.uv[0].insert(grid.uv[0].end(), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        for (std::uint32_t i = 0; i < 3; ++i)
            grid.indices.push_back(static_cast<std::uint32_t>(3 * t) + i);
    }
    grid.uv[1].resize(grid.positions.size());
    GridVBO = Create<Mesh>(std::move(grid));
    GridVBO->SetHiding(Hiding::HiddenAndUnsaved);
}

void Oc_DynamicWaves::UpdateVBO(float areaSize) {
    MeshData grid = GridVBO->Data();
    std::ranges::fill(grid.positions, Vec3());
    std::ranges::fill(grid.uv[1], Vec3());
    for (std::size_t j = 0; j < currentDrawIdx && 3 * j + 2 < grid.positions.size(); ++j) {
        const float x = drawPointsX[j], y = drawPointsY[j], force = drawPointsForce[j];
        // Twice the size as a share of the side: size 1 in an area of 40 gives 0.05. The triangle
        // is centred on the point, with its base 0.0144 below and its tip 0.0289 above.
        const float a = drawPointsSize[j] * 2 / areaSize;
        if (!IsDrawable(x, y, a, force))
            continue; // Collapsed, like the triangles without a contact.
        grid.positions[3 * j] = {x - a / 2, y - a * Sqrt3Sixth, 0};
        grid.positions[3 * j + 1] = {x, y + a * Sqrt3Third, 0};
        grid.positions[3 * j + 2] = {x + a / 2, y - a * Sqrt3Sixth, 0};
        for (std::size_t corner = 0; corner < 3; ++corner)
            grid.uv[1][3 * j + corner] = {force, force, 0};
    }
    GridVBO->SetData(std::move(grid));
    currentDrawIdx = 0;
}

void Oc_DynamicWaves::DrawInstancedArrayToTexture(const Handle<RenderTarget>& rt,
                                                  const Handle<Material>& material) {
    if (!rt || !material || !GridVBO)
        return;
    const Draw::ViewScope view;
    const Draw::TargetScope scope({rt});
    // Acts on the target bound just above. Without the clear, contacts of earlier calls would stay
    // in the texture and be fed to the waves again.
    Draw::Clear(Color(0, 0, 0, 1));
    Draw::Triangles(*GridVBO, *material, 0);
}

void Oc_DynamicWaves::UpdateDynamicWavesLod(WavesData& data1, WavesData& data2, WavesData& data3,
                                            float areaSize, float pixelSpeed, Vec3 offset) {
    const std::array<WavesData*, 3> records{&data1, &data2, &data3};
    // The roles move on by one: at frameNumber 0 the records 0, 1 and 2 are older, previous and
    // written; at 1 it is 1, 2 and 0. What was written becomes previous, and the oldest heights
    // are overwritten, so a step does not read the height texture it writes.
    WavesData& older = *records[static_cast<std::size_t>(frameNumber)];
    WavesData& previous = *records[static_cast<std::size_t>((frameNumber + 1) % 3)];
    WavesData& written = *records[static_cast<std::size_t>((frameNumber + 2) % 3)];
    frameNumber = (frameNumber + 1) % 3;

    const auto& ids = DynamicWaves();
    written.WorldOffset = offset;
    m_Material->SetFloat(ids.Oc_InteractiveWavesPixelSpeed, pixelSpeed);
    m_Material->SetTexture(ids._PrevTex, older.DataRT.Get());
    m_Material->SetVector(ids.Oc_AreaOffset, Vec4(offset, 0));
    // The shift over two steps, as the older heights lie two positions back: 0.01 before and 0.02
    // now make 0.03.
    m_Material->SetVector(ids.Oc_LastAreaOffset, Vec4(previous.WorldOffset + offset, 0));
    m_Material->SetFloat(ids.Oc_InteractiveWavesAreaSize, areaSize);
    static const PropertyId sourceId("u_Source"), heightsId("o_Height");
    // Copies what the material holds so far, so it must follow the settings above and precede the
    // two textures that are set on the kernels alone.
    m_StepKernels->Values() = *m_Material;
    m_StepKernels->Values().SetTexture(sourceId, previous.DataRT.Get());
    m_StepKernels->Values().SetTexture(heightsId, written.DataRT.Get());
    // The targets are square, so one side serves both directions. The division rounds up to cover
    // the edge: 1025 texels take 129 groups, 1024 take 128.
    const int side = written.DataRT.Get()->Width();
    m_StepKernels->Dispatch(
        0, {(side + StepGroupSide - 1) / StepGroupSide, (side + StepGroupSide - 1) / StepGroupSide, 1});
    {
        const Draw::TargetScope scope({written.MRT[1]});
        Draw::FullScreen(*m_Material, 1, previous.DataRT.Get());
    }

    const std::initializer_list<std::pair<PropertyId, Handle<Texture>>> textures{
        {ids.Oc_DynamicWaves, written.DataRT.Get()},
        {ids.Oc_DynamicWavesPrev, previous.DataRT.Get()},
        {ids.Oc_DynamicWavesNormal, written.NormalRT.Get()},
        {ids.Oc_DynamicWavesNormalPrev, previous.NormalRT.Get()}};
    Ocq_CoreUtils::SetTextures(*WaterInstance, textures);
    Ocq_CoreUtils::SetFloats(*WaterInstance, {{ids.Oc_DynamicWavesAreaSize, areaSize}});
    for (const auto& [id, texture] : textures)
        m_Material->SetTexture(id, texture);
    m_Material->SetFloat(ids.Oc_DynamicWavesAreaSize, areaSize);
    rt2 = written.DataRT.Get();
}

void Oc_DynamicWaves::InitializeTextures(int width, int height) {
    // The steps read what they wrote before, so a pooled target must not bring its last user's heights.
    const TemporaryRenderTexture::Options cleared{.clearFlag = ClearFlag::Color, .clearColor = Colors::Clear};
    for (int id = 1; std::optional<WavesData> & record : m_WavesData) {
        if (!record)
            record.emplace(WavesData{.ID = id});
        TemporaryRenderTexture::Options written = cleared;
        // The kernel writes the heights directly, which needs random write; the normals are drawn
        // as a render target.
        written.useRandomWrite = true;
        record->DataRT.Alloc("dynamicWavesDataRT", width, height, 0, TextureFormat::R32F, written);
        record->NormalRT.Alloc("dynamicWavesNormalRT", width, height, 0, TextureFormat::Rg16F, cleared);
        // Taken again after each allocation, so that the list holds the present targets.
        record->MRT = {record->DataRT.Get(), record->NormalRT.Get()};
        record->ID = id++;
    }
    // Needs no clear option, since DrawInstancedArrayToTexture clears it before each draw.
    dynamicObjectsRT.Alloc("dynamicObjectsRT", width, height, 0, TextureFormat::R16F);
    rt1 = dynamicObjectsRT.Get();
    // Recorded last, so an allocation that throws is tried again at the next call.
    lastWidth = width;
    lastHeight = height;
}

void Oc_DynamicWaves::Release() {
    for (std::optional<WavesData>& record : m_WavesData)
        if (record) {
            Ocq_CoreUtils::ReleaseTemporaryRenderTextures(true, {&record->DataRT, &record->NormalRT});
            record->MRT = {};
            // Otherwise the first step after a rebuild would add a shift from before the release.
            record->WorldOffset = {};
        }
    // The water must not go on sampling targets that the pool may hand to someone else.
    if (WaterInstance) {
        const auto& ids = DynamicWaves();
        Ocq_CoreUtils::SetTextures(*WaterInstance, {{ids.Oc_DynamicWaves, nullptr},
                                                    {ids.Oc_DynamicWavesPrev, nullptr},
                                                    {ids.Oc_DynamicWavesNormal, nullptr},
                                                    {ids.Oc_DynamicWavesNormalPrev, nullptr},
                                                    {ids.Oc_DynamicObjectsMap, nullptr}});
        Ocq_CoreUtils::SetFloats(*WaterInstance, {{ids.Oc_DynamicWavesAreaSize, 0.0f}});
    }
    Oc_Extensions::SafeDestroy(m_Material, m_StepKernels, GridVBO);
    dynamicObjectsRT.Release(true);
    rt1 = rt2 = nullptr;
    lastWidth = lastHeight = 0;
    currentDrawIdx = 0;
    // Back to the capacity that RenderWaves gives a new mesh, so slots and triangles match.
    for (std::vector<float>* points : {&drawPointsX, &drawPointsY, &drawPointsSize, &drawPointsForce})
        points->assign(FirstDrawCapacity, 0);
}

void Oc_DynamicWaves::RegisterType(Base::Assembly& assembly) {
    using Self = Oc_DynamicWaves;
    assembly.Class<Self, Component>("Ocq.Oc_DynamicWaves")
        .Constructor<>()
        .Field("WaterInstance", &Self::WaterInstance)
        .Field("InteractPos", &Self::InteractPos)
        .Method("RenderWaves", &Self::RenderWaves,
                {"currentCamera", "fps", "areaSize", "pixelsPerMeter", "propagationSpeed", "rainStrength"})
        .Method("AddPositionToDrawArray", &Self::AddPositionToDrawArray,
                {"areaPos", "position", "size", "force", "areaSize"})
        .Method("Release", &Self::Release);
}

} // namespace Ocq
