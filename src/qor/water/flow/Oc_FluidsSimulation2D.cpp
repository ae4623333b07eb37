/*
 * Simulates flowing water and its foam on the GPU in two square levels near the camera, a fine one
 * and a wider one, and publishes them as shader globals. Each level owns two FluidsData that swap
 * between source and target by the parity of frameNumber. AddMaterialsToWaterRendering and a
 * successful ReadPrebakedSimulation have to come first, or RenderFluids returns without a step.
 * The wide level runs before the fine one, which reads its result. PrebakeSimulation steps one
 * level around a given position instead, using the fine level's pair and sharing lastPosition and
 * frameNumber with RenderFluids.
 */
#include "qor/water/flow/Oc_FluidsSimulation2D.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/reflection/Registration.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/scene/Transform.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/flow/FlowMapsFolder.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Oc_WaterOrthoDepth.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/Ocq_Settings.h"

#include <cmath>

using namespace Engine;

namespace Ocq {
namespace {

constexpr std::string_view ShaderName = "Hidden/Pelagord/Ocq/FluidSimulation";
constexpr std::string_view StepKernelsName = "shaders/Hidden/Pelagord/Ocq/FluidsStep";
constexpr int FoamPass = 0;
// Texels along one side of a thread group; RenderFluidLod divides the target's size by it.
constexpr int StepGroupSide = 8;
constexpr std::string_view PrebakedFile = "PrebakedFluidsSim";
constexpr std::string_view DepthTextureFile = "Oc_FluidsDepthTexture";
constexpr std::string_view DepthDataFile = "Oc_FluidsDepthData";
constexpr Color Empty{0, 0, 0, 1};
// Radians added to the jitter angle at each use. A full turn is not a whole number of such steps,
// so the directions do not fall into a short cycle.
constexpr float JitterStep = 2;
constexpr int PrebakeAreaMultiplier = 4;

struct FluidsIds {
    PropertyId requiredReadPrebakedSim{"Oc_FluidsRequiredReadPrebakedSim"};
    PropertyId velocityAreaScale{"Oc_FluidsVelocityAreaScale"};
    PropertyId worldPosition0{"Oc_FluidsMapWorldPosition_lod0"};
    PropertyId worldPosition1{"Oc_FluidsMapWorldPosition_lod1"};
    PropertyId areaSize0{"Oc_FluidsMapAreaSize_lod0"};
    PropertyId areaSize1{"Oc_FluidsMapAreaSize_lod1"};
    PropertyId data0{"Oc_Fluids_Lod0"};
    PropertyId foam0{"Oc_FluidsFoam_Lod0"};
    PropertyId data1{"Oc_Fluids_Lod1"};
    PropertyId foam1{"Oc_FluidsFoam_Lod1"};
    PropertyId maps{"Oc_FluidsMaps"}; // The four above, packed for the water's shader.
    PropertyId prebaked{"Oc_FluidsPrebaked"};
    PropertyId foamTexture{"Oc_FluidsFoamTex"};
    PropertyId depthTexture{"Oc_FluidsDepthTex"};
    PropertyId depthOrthoSize{"Oc_FluidsDepthOrthoSize"};
    PropertyId depthNearFar{"Oc_FluidsDepth_Near_Far_Dist"};
    PropertyId depthPosition{"Oc_FluidsDepthPos"};
    PropertyId prebakeKeyword{"Oc_FLUIDS_PREBAKE_SIM"};

    // From here on the values are set on fluidsMaterial for each level; those above are globals.
    PropertyId nextLodKeyword{"CAN_USE_NEXT_LOD"};
    PropertyId nextLod{"_FluidsNextLod"};
    PropertyId flowSpeed{"_FlowSpeed"};
    PropertyId areaSize{"_AreaSize"};
    PropertyId foamTexelOffset{"_FoamTexelOffset"};
    PropertyId positionOffset{"_CurrentPositionOffset"};
    PropertyId worldPosition{"_CurrentFluidMapWorldPos"};
};

const FluidsIds& Ids() {
    static const FluidsIds ids;
    return ids;
}

// Both values end up as divisors, and the resolution is also the side of the targets, so it may
// not exceed the largest texture.
void RequireSizes(int areaSize, int resolution) {
    if (areaSize <= 0)
        throw Base::OutOfRangeError("areaSize");
    if (resolution <= 0 || resolution > TextureDescription::MaxSide)
        throw Base::OutOfRangeError("resolution");
}

} // namespace

void Oc_FluidsSimulation2D::RegisterType(Base::Assembly& assembly) {
    using Self = Oc_FluidsSimulation2D;
    assembly.Class<Self, Component>("Ocq.Oc_FluidsSimulation2D")
        .Constructor<>()
        .Field("WaterInstance", &Self::WaterInstance)
        .Field("depth_tex", &Self::depth_tex)
        .Field("foamTex", &Self::foamTex)
        .Field("prebakedFluidsTex2D", &Self::prebakedFluidsTex2D);
}

// May be called again with the same list: the material and kernel are made once, and the material
// is not added twice.
void Oc_FluidsSimulation2D::AddMaterialsToWaterRendering(
    std::vector<Handle<Material>>& waterShaderMaterials) {
    if (!fluidsMaterial)
        fluidsMaterial = Ocq_CoreUtils::CreateMaterial(ShaderName);
    // The component works on its own copy, since each step overwrites the kernel's values and
    // Release destroys it.
    if (!m_StepKernels)
        m_StepKernels =
            Base::Require(BuiltInResources::Load<ComputeShader>(StepKernelsName), StepKernelsName).Copy();
    if (std::ranges::find(waterShaderMaterials, fluidsMaterial) == waterShaderMaterials.end())
        waterShaderMaterials.push_back(fluidsMaterial);
}

Task<bool> Oc_FluidsSimulation2D::ReadPrebakedSimulation(std::string GUID) {
    // The old state goes before anything can fail, so after an unsuccessful read RenderFluids
    // stays idle instead of running on stale data.
    Oc_Extensions::SafeDestroy(prebakedFluidsTex2D);
    const std::optional<std::string> file = FlowMapsFile(GUID, PrebakedFile);
    if (!file || !Base::FileExists(*file + ".gz"))
        co_return false;
    // Taken before the wait, since afterwards this object may be gone or released; both are
    // checked before a member is used.
    const Handle<Oc_FluidsSimulation2D> self = this;
    const int releases = m_Releases;
    Handle<Texture> texture = co_await Oc_Extensions::ReadTextureFromFileAsync(
        *file, true, TextureFilter::Bilinear, TextureWrap::Clamp);
    if (!self || releases != m_Releases) {
        Oc_Extensions::SafeDestroy(texture);
        co_return false;
    }
    // A file that does not decode leaves nothing to seed from, and so is no prebaked state.
    if (!texture)
        co_return false;
    // A read that began later may have finished first; only one state is kept.
    Oc_Extensions::SafeDestroy(prebakedFluidsTex2D);
    prebakedFluidsTex2D = texture;
    ShaderGlobals().SetTexture(Ids().prebaked, prebakedFluidsTex2D);
    co_return true;
}

// Finds where the ray through viewport point (0.5, 0) meets the plane at the given height. From a
// height of 10 with a direction whose y is -0.5, the plane at 0 is 20 along the ray. A ray that is
// nearly level, or that meets the plane only behind its origin, gives the camera's position
// instead.
Vec3 Oc_FluidsSimulation2D::RayToWaterPos(const Camera& camera, float height) {
    constexpr float Tolerance = 1e-6f;
    const Ray ray = camera.ViewportRay({0.5f, 0});
    const Vec3 position = camera.GetTransform().Position();
    if (std::abs(ray.direction.y) <= Tolerance)
        return position;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    return distance < 0 ? position : ray.PointAt(distance);
}

// Shifts the position by exactly the given distance in the xz plane, in a direction that turns
// with each call. The angle is shared, so the two calls in RenderFluids move it on by 4 radians a
// frame.
Vec3 Oc_FluidsSimulation2D::Jittered(Vec3 position, float distance) {
    position.x += distance * std::sin(currentJitterOffsetTime);
    position.z += distance * std::cos(currentJitterOffsetTime);
    currentJitterOffsetTime += JitterStep;
    return position;
}

void Oc_FluidsSimulation2D::RenderFluids(const Handle<Camera>& currentCamera, Vec3 waterPosition,
                                         int areaSize, int resolution, float flowSpeed, float foamStrength,
                                         std::string GUID) {
    if (!prebakedFluidsTex2D || !fluidsMaterial)
        return;
    RequireSizes(areaSize, resolution);
    const Camera& camera = Base::Require(currentCamera, "currentCamera");
    const Vec3 hit = RayToWaterPos(camera, waterPosition.y);
    const Vec3 forward = camera.GetTransform().Forward();
    const auto area = static_cast<float>(areaSize);
    // Metres covered by one texel of the fine level: an area of 40 at resolution 400 gives 0.1.
    const float texel = area / static_cast<float>(resolution);

    // The fine level is centred half its side ahead of the hit point along the view, the wide one
    // on the hit point itself. Each is jittered by one of its own texels.
    const Vec3 center0 = Jittered(hit + forward * (area / 2), texel);
    // Without an earlier position, as after a Release, the level counts as not having moved.
    const Vec3 offset0 = center0 - lastPosition.value_or(center0);
    const Vec3 center1 = Jittered(hit, texel * AreaSizeMultiplierLod1);
    const Vec3 offset1 = center1 - lastPosition_lod1.value_or(center1);

    // Has to run before fluidsData and frameNumber are used below: it creates the targets when the
    // resolution changes and then sets frameNumber back to 0.
    PrepareStep(areaSize, resolution, flowSpeed, GUID);
    const FluidsIds& ids = Ids();
    ShaderValues& globals = ShaderGlobals();
    // For the first PrebakedSteps steps after a start the shaders are told to read the prebaked
    // state.
    globals.SetFloat(ids.requiredReadPrebakedSim, frameNumber < PrebakedSteps ? 1.0f : 0.0f);
    globals.SetVector(ids.worldPosition0, Vec4(center0, 0));
    globals.SetVector(ids.worldPosition1, Vec4(center1, 0));
    globals.SetFloat(ids.areaSize0, area);
    globals.SetFloat(ids.areaSize1, area * AreaSizeMultiplierLod1);

    // The wide level goes first and has no further level to read; its result is passed to the fine
    // level as nextLod.
    const FluidsData& far =
        RenderFluidLod(*fluidsData[0], *fluidsData[1], flowSpeed * 0.5f, area * AreaSizeMultiplierLod1,
                       foamStrength * 2.5f, offset1, center1, nullptr);
    const FluidsData& near = RenderFluidLod(*fluidsData[2], *fluidsData[3], flowSpeed, area, foamStrength * 5,
                                            offset0, center0, far.DataRT.rt);
    globals.SetTexture(ids.data0, near.DataRT.rt);
    globals.SetTexture(ids.foam0, near.FoamRT.rt);
    globals.SetTexture(ids.data1, far.DataRT.rt);
    globals.SetTexture(ids.foam1, far.FoamRT.rt);
    PackMaps();

    lastPosition = center0;
    lastPosition_lod1 = center1;
    // Raised once, after both levels, so that both use the same parity within a frame.
    ++frameNumber;
}

// Reads the four maps back from the globals, so it has to follow their assignment. The order, both
// data maps and then both foam maps, fixes each map's place in the packed result. A prebake step
// sets only the first level, so the second keeps what was last published.
void Oc_FluidsSimulation2D::PackMaps() {
    const FluidsIds& ids = Ids();
    ShaderValues& globals = ShaderGlobals();
    const std::array maps{globals.GetTexture(ids.data0), globals.GetTexture(ids.data1),
                          globals.GetTexture(ids.foam0), globals.GetTexture(ids.foam1)};
    globals.SetTexture(ids.maps, m_Maps.Pack(maps));
}

void Oc_FluidsSimulation2D::PrepareStep(int areaSize, int resolution, float flowSpeed,
                                        const std::string& guid) {
    // lastWidth is 0 after a Release, and the callers have refused a resolution of 0, so the
    // targets are then always allocated again.
    if (resolution != lastWidth)
        InitializeTextures(resolution, resolution);
    LoadFoamTexture();
    // The load is not awaited; this step goes on with the depth values that are set at the time.
    if (!isDepthTextureInitialized)
        (void)LoadDepthTexture(guid);
    // An area of 80 at flow speed 1 gives a scale of exactly 1.
    ShaderGlobals().SetFloat(Ids().velocityAreaScale, static_cast<float>(areaSize) * 0.5f / 40 * flowSpeed);
}

// Runs one step for one level and returns the data it wrote. The level's settings go onto the
// shared material, the kernel computes the new state from the previous one, and a blit derives the
// foam from that new state. The returned reference is the source of the level's next step, so it
// has to stay unchanged until then.
Oc_FluidsSimulation2D::FluidsData&
Oc_FluidsSimulation2D::RenderFluidLod(FluidsData& data1, FluidsData& data2, float flowSpeedMultiplier,
                                      float areaSize, float foamTexelOffset, Vec3 offset, Vec3 worldPos,
                                      const Handle<RenderTarget>& nextLod) {
    const FluidsIds& ids = Ids();
    Material& material = *fluidsMaterial;
    // Set on every call, because the levels share one material and the keyword would otherwise
    // stay on from the fine level.
    material.SetKeyword(ids.nextLodKeyword, static_cast<bool>(nextLod));
    if (nextLod)
        material.SetTexture(ids.nextLod, nextLod);
    material.SetFloat(ids.flowSpeed, flowSpeedMultiplier);
    material.SetFloat(ids.areaSize, areaSize);
    material.SetFloat(ids.foamTexelOffset, foamTexelOffset);
    // The move is given as a share of the level's side: 2 m in an area of 40 is 0.05.
    material.SetVector(ids.positionOffset, Vec4(offset / areaSize, 0));
    material.SetVector(ids.worldPosition, Vec4(worldPos, 0));

    // Even frames read data1 and write data2, odd ones the reverse, so the kernel does not read
    // the texture it is writing.
    const bool isOdd = frameNumber % 2 != 0;
    FluidsData& target = isOdd ? data1 : data2;
    const FluidsData& source = isOdd ? data2 : data1;
    static const PropertyId sourceId("u_Source"), resultId("o_Data");
    ComputeShader& step = Base::Require(m_StepKernels, "the fluids' step");
    // This replaces all of the kernel's values with the material's, so the source and result
    // textures have to be set after it.
    step.Values() = material;
    step.Values().SetTexture(sourceId, source.DataRT.rt);
    step.Values().SetTexture(resultId, target.DataRT.rt);
    const int width = target.DataRT.rt->Width();
    const int height = target.DataRT.rt->Height();
    // Rounded up so that the last texels are covered too: a width of 100 needs 13 groups, where
    // plain division would give 12 and leave out 4 columns.
    step.Dispatch(
        0, {(width + StepGroupSide - 1) / StepGroupSide, (height + StepGroupSide - 1) / StepGroupSide, 1});
    Draw::Blit(target.DataRT.rt, target.FoamRT.rt, material, FoamPass);
    return target;
}

// Allocates both targets of all four FluidsData, so a new resolution restarts both levels from
// cleared targets.
void Oc_FluidsSimulation2D::InitializeTextures(int width, int height) {
    for (std::unique_ptr<FluidsData>& data : fluidsData) {
        if (!data)
            data = std::make_unique<FluidsData>();
        const TemporaryRenderTexture::Options cleared{.clearFlag = ClearFlag::Color, .clearColor = Empty};
        TemporaryRenderTexture::Options written = cleared;
        // The kernel writes the data target directly, which needs random write; the foam target is
        // only drawn to.
        written.useRandomWrite = true;
        data->DataRT.Alloc("fluidsDataRT", width, height, 0, TextureFormat::Rgba32F, written);
        data->FoamRT.Alloc("fluidsFoamRT", width, height, 0, TextureFormat::R8, cleared);
        data->MRT = {data->DataRT.rt, data->FoamRT.rt};
    }
    lastWidth = width;
    lastHeight = height;
    // Starting the count over makes RenderFluids ask for the prebaked state again, which the
    // cleared targets need.
    frameNumber = 0;
}

void Oc_FluidsSimulation2D::LoadFoamTexture() {
    if (foamTex)
        return;
    foamTex = BuiltInResources::Load<Texture>("Oc_Foam");
    ShaderGlobals().SetTexture(Ids().foamTexture, foamTex);
}

Task<> Oc_FluidsSimulation2D::LoadDepthTexture(std::string GUID) {
    // Set before the first wait, or each step until the files arrive would start another load. It
    // stays set when there are no parameters, so a missing file is not looked for at every step;
    // SaveOrthoDepth and Release clear it.
    isDepthTextureInitialized = true;
    const Handle<Oc_FluidsSimulation2D> self = this;
    const int releases = m_Releases;
    // The handle is tested first, because m_Releases can be read only while the component exists.
    const auto isCurrent = [&] { return self && releases == m_Releases; };

    std::shared_ptr<Oc_WaterOrthoDepth::OrthoDepthParams> params;
    if (const std::optional<std::string> file = FlowMapsFile(GUID, DepthDataFile))
        params = co_await Oc_Extensions::DeserializeFromFile<Oc_WaterOrthoDepth::OrthoDepthParams>(*file);
    if (!params || !isCurrent())
        co_return;
    // A depth map that is already there is kept, and only the parameters come from the file.
    if (!depth_tex) {
        Handle<Texture> texture;
        if (const std::optional<std::string> file = FlowMapsFile(GUID, DepthTextureFile))
            texture = co_await Oc_Extensions::ReadTextureFromFileAsync(*file, true, TextureFilter::Bilinear,
                                                                       TextureWrap::Repeat);
        if (!isCurrent())
            co_return Oc_Extensions::SafeDestroy(texture);
        // Another load, started while this one waited, may have brought the map first.
        if (depth_tex)
            Oc_Extensions::SafeDestroy(texture);
        else
            depth_tex = texture;
    }
    // The globals are set after the last wait and in one go, so no step sees the map with another
    // map's placement.
    const FluidsIds& ids = Ids();
    ShaderValues& globals = ShaderGlobals();
    globals.SetTexture(ids.depthTexture, depth_tex);
    globals.SetFloat(ids.depthOrthoSize, static_cast<float>(params->OtrhograpicSize));
    globals.SetVector(ids.depthNearFar,
                      Vec4(nearPlaneDepth, farPlaneDepth, farPlaneDepth - nearPlaneDepth, 0));
    globals.SetVector(ids.depthPosition, Vec4(params->PositionX, params->PositionY, params->PositionZ, 0));
}

// Runs one step of the fine level's pair around the given position, with no wider level to read.
// Calls build on each other, since the state stays in the pair. Does nothing until the material
// exists.
void Oc_FluidsSimulation2D::PrebakeSimulation(Vec3 waterPosition, int areaSize, int resolution,
                                              float flowSpeed, float foamStrength, std::string guid) {
    if (!fluidsMaterial)
        return;
    RequireSizes(areaSize, resolution);
    const auto area = static_cast<float>(areaSize);
    const Vec3 position = Jittered(waterPosition, area / static_cast<float>(resolution));
    const Vec3 offset = position - lastPosition.value_or(position);

    PrepareStep(areaSize, resolution, flowSpeed, guid);
    const FluidsIds& ids = Ids();
    ShaderValues& globals = ShaderGlobals();
    globals.SetVector(ids.worldPosition0, Vec4(position, 0));
    globals.SetVector(ids.worldPosition1, Vec4(position * float(PrebakeAreaMultiplier), 0));
    globals.SetFloat(ids.areaSize0, area);
    globals.SetFloat(ids.areaSize1, area * PrebakeAreaMultiplier);
    // Stays on between prebake steps, until SavePrebakedSimulation turns it off.
    globals.SetKeyword(ids.prebakeKeyword, true);

    const FluidsData& level = RenderFluidLod(*fluidsData[2], *fluidsData[3], flowSpeed, area,
                                             foamStrength * 5, offset, position, nullptr);
    globals.SetTexture(ids.data0, level.DataRT.rt);
    globals.SetTexture(ids.foam0, level.FoamRT.rt);
    PackMaps();
    // Only points at the target written last, which alternates between the pair's two; fluidsData
    // still owns it.
    prebakedFluidsRT = level.DataRT.rt;
    lastPosition = position;
    ++frameNumber;
}

void Oc_FluidsSimulation2D::SavePrebakedSimulation(std::string /*GUID*/) {
    if (!prebakedFluidsRT || !fluidsMaterial)
        throw Base::InvalidOperationError(
            "There is no prebaked simulation to save; run a prebake step first.");
    TemporaryRenderTexture converted;
    converted.Alloc("PrebakedFluidsSim", prebakedFluidsRT->Width(), prebakedFluidsRT->Height(), 0,
                    TextureFormat::Rgba16F);
    Draw::Blit(prebakedFluidsRT, converted.rt, *fluidsMaterial, 1);
    converted.Release();
    // RenderFluids then begins again with its first PrebakedSteps steps.
    frameNumber = 0;
    ShaderGlobals().SetKeyword(Ids().prebakeKeyword, false);
}

void Oc_FluidsSimulation2D::SaveOrthoDepth(std::string GUID, Vec3 position, int areaSize, int texSize) {
    texSize = std::clamp(texSize, 128, 2048);
    const std::optional<std::string> texture = FlowMapsFile(GUID, DepthTextureFile);
    const std::optional<std::string> data = FlowMapsFile(GUID, DepthDataFile);
    // The depth is rendered only when both paths could be formed, as the map and its parameters
    // belong together.
    if (texture && data)
        Oc_WaterOrthoDepth::RenderAndSaveDepthUsingRaycast(Base::Require(WaterInstance, "WaterInstance"),
                                                           position, areaSize, texSize, nearPlaneDepth,
                                                           farPlaneDepth, *texture, *data);
    // Lets the next step read the depth parameters again.
    isDepthTextureInitialized = false;
}

void Oc_FluidsSimulation2D::Release() {
    // A load that is still waiting sees the changed count and discards its result.
    ++m_Releases;
    // The FluidsData objects stay and only their targets are given back, so setting lastWidth to 0
    // below is what makes the next step allocate again.
    for (const std::unique_ptr<FluidsData>& data : fluidsData)
        if (data) {
            data->DataRT.Release();
            data->FoamRT.Release();
            data->MRT = {};
        }
    // The prebake target is one of those above, and goes back to the pool only once.
    prebakedFluidsRT = nullptr;
    Oc_Extensions::SafeDestroy(fluidsMaterial, m_StepKernels, prebakedFluidsTex2D, depth_tex);

    // The water must not go on reading targets that the pool may hand to someone else.
    const FluidsIds& ids = Ids();
    ShaderValues& globals = ShaderGlobals();
    for (const PropertyId& id : {ids.data0, ids.foam0, ids.data1, ids.foam1, ids.maps})
        globals.SetTexture(id, nullptr);
    m_Maps.Release();
    globals.SetFloat(ids.areaSize0, 0);
    globals.SetFloat(ids.areaSize1, 0);

    isDepthTextureInitialized = false;
    frameNumber = lastWidth = lastHeight = 0;
    // Forgetting the positions keeps the first step after a restart from seeing a large jump.
    lastPosition.reset();
    lastPosition_lod1.reset();
}

} // namespace Ocq
