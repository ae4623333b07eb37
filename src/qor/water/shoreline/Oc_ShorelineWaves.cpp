/*
 * Shows the waves of one shore at run time: reads the wave list and the textures, keeps one foam
 * object for each wave ID, and hands maps and settings to the water and to two foam materials.
 * RenderShorelineWavesWithFoam drives the path from list to materials, resources, shader
 * parameters and foam objects. New foam stays hidden until UpdateLodLevels chooses a level for it,
 * so that method has to keep running afterwards. File reads are coroutines; Release raises
 * m_Releases, and the loading of resources gives up when it finds another count than it started
 * with.
 */
#include "qor/water/shoreline/Oc_ShorelineWaves.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/reflection/Registration.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/shoreline/ShorelineCommon.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/Ocq_Settings.h"
#include "qor/water/support/Ocq_ShaderConstants.h"

#include <numeric>

using namespace Engine;

namespace Ocq {
namespace {

using Ocq_ShaderConstants::ShorelineID;
using Ocq_ShaderConstants::ShorelineKeywords;
using Shoreline::GetIds;
using Shoreline::SizeRatio;
using Wave = Oc_ShorelineWaves::ShorelineWaveInfo;

// Bounds of each foam mesh. They have to be given, since the vertices span only a unit square at
// the origin while the wave is 14 by 4.5 by 16. The numbers equal the default sizes in
// ShorelineWaveInfo.
constexpr Vec3 DefaultWaveSize{14, 4.5f, 16};
constexpr Vec4 NearFarDistance{Oc_WaterOrthoDepth::NearPlane, Oc_WaterOrthoDepth::FarPlane,
                               Oc_WaterOrthoDepth::FarPlane - Oc_WaterOrthoDepth::NearPlane, 0};
// Must match the arrays of levels in the header, whose size is written there as 8, and the range 0
// to 7 in the message of UpdateLodLevels.
constexpr int LodCount = 8;

/// Where the files shared by all waters lie; nothing without a data folder.
std::optional<std::string> SharedFolder() {
    const std::string root = Oc_Extensions::GetPathToStreamingAssetsFolder();
    return root.empty() ? std::nullopt : std::optional(Base::CombinePath(root, Shoreline::Folder));
}

// A texture that is already set comes back without touching the disk, so a repeated load costs no
// reading. The path is taken by value because the coroutine must not depend on the caller's
// string.
Task<Handle<Texture>> ReadIfMissing(Handle<Texture> texture, std::string path, TextureFilter filter,
                                    TextureWrap wrap) {
    if (texture)
        co_return texture;
    co_return co_await Oc_Extensions::ReadTextureFromFileAsync(std::move(path), true, filter, wrap);
}

// One row of a reading list. `field` points into the component, so it may be followed only while
// that is alive.
struct TextureFile {
    Handle<Texture>* field;
    std::string_view name;
    TextureFilter filter;
    TextureWrap wrap;
};

/// Reads those of `files` that are not set yet; the fields must be alive when it is called. Nothing changes,
/// and what was read is destroyed, when `isGone` says that the component was released or destroyed meanwhile.
/// Those that are found are set.
Task<bool> ReadMissing(std::vector<TextureFile> files, std::string folder, std::function<bool()> isGone) {
    std::vector<Handle<Texture>> textures;
    for (const TextureFile& file : files) // The fields may be gone after the first wait.
        textures.push_back(*file.field);
    // The files are read one after another. One that is not found leaves its slot empty and does
    // not stop the others, so a result of true does not mean that all of them were there.
    for (std::size_t i = 0; i < files.size(); ++i)
        textures[i] = co_await ReadIfMissing(textures[i], Base::CombinePath(folder, files[i].name),
                                             files[i].filter, files[i].wrap);
    // Has to come before the fields are written. After a release they would take up textures again
    // that were just given up, and after a destruction the pointers lead nowhere.
    if (isGone()) {
        for (Handle<Texture>& texture : textures)
            Oc_Extensions::SafeDestroy(texture);
        co_return false;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        *files[i].field = textures[i];
    co_return true;
}

} // namespace

// Makes the wave, the list and the component known by name. Only the fields named here are
// reachable through reflection, so a new field of a wave needs its own line as well; of the
// component itself that is WaterInstance alone.
void Oc_ShorelineWaves::RegisterTypes(Base::Assembly& assembly) {
    assembly.Class<Wave>("Ocq.Oc_ShorelineWaves.ShorelineWaveInfo")
        .Constructor<>()
        .Field("ID", &Wave::ID)
        .Field("PositionX", &Wave::PositionX)
        .Field("PositionZ", &Wave::PositionZ)
        .Field("EulerRotation", &Wave::EulerRotation)
        .Field("ScaleX", &Wave::ScaleX)
        .Field("ScaleY", &Wave::ScaleY)
        .Field("ScaleZ", &Wave::ScaleZ)
        .Field("TimeOffset", &Wave::TimeOffset)
        .Field("DefaultScaleX", &Wave::DefaultScaleX)
        .Field("DefaultScaleY", &Wave::DefaultScaleY)
        .Field("DefaultScaleZ", &Wave::DefaultScaleZ);
    assembly.Class<ShorelineData>("Ocq.Oc_ShorelineWaves.ShorelineData")
        .Constructor<>()
        .Field("ShorelineWaves", &ShorelineData::ShorelineWaves);
    assembly.Class<Oc_ShorelineWaves, Component>("Ocq.Oc_ShorelineWaves")
        .Constructor<>()
        .Field("WaterInstance", &Oc_ShorelineWaves::WaterInstance);
}

// m_Status leaves NonInitialized before the first wait, so overlapping calls cannot both read the
// file. Neither a failed read nor Release sets it back: the GUID matters at the first call only,
// and a file that appears later is not picked up by this component.
Task<std::shared_ptr<Oc_ShorelineWaves::ShorelineData>>
Oc_ShorelineWaves::GetShorelineData(std::string GUID) {
    if (m_Status == Status::NonInitialized) {
        m_Status = Status::StartedInitialize;
        const Handle<Oc_ShorelineWaves> self = this;
        const int releases = m_Releases;
        std::shared_ptr<ShorelineData> data;
        if (const auto folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID);
            folder && Base::FolderExists(*folder))
            data = co_await Oc_Extensions::DeserializeFromFile<ShorelineData>(
                Base::CombinePath(*folder, Shoreline::WaveList));
        // The component may have been destroyed during the read, so no member may be touched
        // before this test.
        if (!self)
            co_return nullptr;
        m_Status = data ? Status::Initialized : Status::Failed;
        // A release while the file was read leaves the list empty, as it leaves it after reading.
        m_Data = data && releases == m_Releases ? data : std::make_shared<ShorelineData>();
    }
    co_return m_Data;
}

// Decides after each wait whether to go on. A release during the first wait shows as an empty
// list, one during the second as a changed m_Releases, and both give false. Missing particle
// textures do not: the result is still true, but the foam stays hidden because UpdateLodLevels
// returns early.
Task<bool> Oc_ShorelineWaves::RenderShorelineWavesWithFoam(int shorelineAreaSize, Vec3 shorelineAreaPos,
                                                           std::string GUID) {
    const Handle<Oc_ShorelineWaves> self = this;
    const std::shared_ptr<ShorelineData> data = co_await GetShorelineData(GUID);
    if (!self || !data || data->ShorelineWaves.empty())
        co_return false;
    // A copy, because Release and ClearShorelineWavesWithFoam empty the shared list in place,
    // which may happen during the wait below.
    const std::vector<ShorelineWaveInfo> waves = data->ShorelineWaves;

    InitializeMaterials();
    // Stays false when the particle paths could not be read, so the next call tries again.
    if (!m_AreShorelineResourcesInitialized) {
        const int releases = m_Releases;
        co_await InitializeShorelineResources(std::move(GUID));
        if (!self || releases != m_Releases)
            co_return false;
    }
    // Kept because UpdateLodLevels passes them on to the foam materials later, at each of its
    // updates.
    m_LastAreaSize = shorelineAreaSize;
    m_LastAreaPos = shorelineAreaPos;
    UpdateShaderParameters();
    RenderFoam(waves);
    co_return true;
}

// Creates each material once and enters it with the water; Release takes both out again before it
// destroys them. Require throws before anything is made, so a missing WaterInstance leaves no
// half-finished state.
void Oc_ShorelineWaves::InitializeMaterials() {
    WaterSystem& water = Base::Require(WaterInstance, "WaterInstance");
    if (!m_FoamMaterial) {
        m_FoamMaterial = Ocq_CoreUtils::CreateMaterial(
            Ocq_ShaderConstants::ShaderNames::ShorelineFoamParticles_shaderName);
        water.AddMaterialToWaterRendering(m_FoamMaterial);
    }
    if (!m_FoamShadowMaterial) {
        m_FoamShadowMaterial = Ocq_CoreUtils::CreateMaterial(
            Ocq_ShaderConstants::ShaderNames::ShorelineFoamParticlesShadow_shaderName);
        water.AddMaterialToWaterRendering(m_FoamShadowMaterial);
    }
}

// Works in two stages. The first brings in what all waters share, builds the particle meshes and
// decides whether foam can be shown; the second reads this water's own maps and depth record, and
// may end early without harming the first.
Task<> Oc_ShorelineWaves::InitializeShorelineResources(std::string GUID) {
    using enum TextureFilter;
    using enum TextureWrap;
    const Handle<Oc_ShorelineWaves> self = this;
    const int releases = m_Releases;
    // The order of the two tests matters: m_Releases is a member, so it may be read only once the
    // handle has shown that the component still exists.
    const std::function<bool()> isGone = [this, self, releases] { return !self || releases != m_Releases; };

    if (const std::optional<std::string> shared = SharedFolder()) {
        const bool isRead =
            co_await ReadMissing({{&WaveDisplacement, Shoreline::WaveDisplacement, Bilinear, Repeat},
                                  {&WaveNormal, Shoreline::WaveNormal, Bilinear, Repeat},
                                  {&VAT_Position, Shoreline::VatPosition, Point, Repeat},
                                  {&VAT_RangeLookup, Shoreline::VatRangeLookup, Point, Repeat},
                                  {&VAT_Offset, Shoreline::VatOffset, Bilinear, Repeat}},
                                 *shared, isGone);
        if (!isRead)
            co_return;
    }
    // Level 0 stands for all eight, which are built together here and destroyed together in
    // Release. The particles halve from level to level: 385871 at level 0, 192935 at level 1 and
    // 3014 at level 7.
    if (!VAT_Mesh_Lod[0])
        for (int lod = 0; lod < LodCount; ++lod)
            VAT_Mesh_Lod[lod] = CreateVATMesh(VATMeshMaxParticlesCount, DefaultWaveSize, lod);

    // Either material may be empty when this method runs without InitializeMaterials before it, as
    // it can from the editing side.
    const auto forEachFoamMaterial = [&](auto visit) {
        for (const Handle<Material>& material : {m_FoamMaterial, m_FoamShadowMaterial})
            if (material)
                visit(*material);
    };
    forEachFoamMaterial([&](Material& material) {
        material.SetTexture(GetIds().vatPosition, VAT_Position);
        material.SetTexture(GetIds().vatRangeLookup, VAT_RangeLookup);
        material.SetTexture(GetIds().vatOffset, VAT_Offset);
    });
    // Set before the water's own maps are read, so a water without baked files can still show
    // foam. The texture of particle paths is required, the other textures are not.
    m_AreShorelineResourcesInitialized =
        m_FoamMaterial && VAT_Mesh_Lod[0] && VAT_Position && m_FoamShadowMaterial;

    // The first wave map stands for the whole set: without its packed file neither the other maps
    // nor the depth record are looked for.
    const std::optional<std::string> folder = Oc_Extensions::GetWaterFolder(Shoreline::Folder, GUID);
    if (!folder || !Base::FileExists(Base::CombinePath(*folder, Shoreline::WaveMap1) + ".gz"))
        co_return;
    std::shared_ptr<OrthoDepthParams> params = co_await Oc_Extensions::DeserializeFromFile<OrthoDepthParams>(
        Base::CombinePath(*folder, Shoreline::DepthData));
    if (isGone()) // The maps' fields went with the component.
        co_return;
    const bool isRead = co_await ReadMissing({{&WaveMap1, Shoreline::WaveMap1, Bilinear, Clamp},
                                              {&WaveMap2, Shoreline::WaveMap2, Bilinear, Clamp},
                                              {&WaveDataMap1, Shoreline::WaveDataMap1, Point, Clamp},
                                              {&WaveDataMap2, Shoreline::WaveDataMap2, Point, Clamp},
                                              {&DepthMap, Shoreline::DepthMap, Bilinear, Repeat}},
                                             *folder, isGone);
    if (!isRead)
        co_return;
    // Replaces the former record even when nothing could be read. An empty one makes the later
    // updates leave out the depth values.
    DepthParams = std::move(params);
    forEachFoamMaterial([&](Material& material) { SetDepthValues(material); });
}

// A coarser level keeps every 2^lodLevel-th particle. At level 3 there are 385871 / 8 = 48233
// triangles, and triangle 5 carries the number 5 << 3 = 40, so it follows the same path as
// particle 40 of the finest mesh.
Handle<Mesh> Oc_ShorelineWaves::CreateVATMesh(int maxParticlesCount, Vec3 size, int lodLevel) {
    // 1 << 30 is the largest power of two that an int holds, hence the upper limit.
    if (lodLevel < 0 || lodLevel > 30)
        throw Base::OutOfRangeError("lodLevel", "A level of detail must lie in 0 to 30.");
    // Counted in 64 bits so that the tripling cannot overflow before it is compared with the range
    // of the 32-bit indices. A negative maximum gives an empty mesh.
    const std::int64_t count = std::max(maxParticlesCount / (1 << lodLevel), 0);
    if (count * 3 > std::numeric_limits<std::uint32_t>::max())
        throw Base::OutOfRangeError("maxParticlesCount", "Too many particles for one mesh.");

    MeshData data;
    data.positions.reserve(count * 3);
    data.uv[0].reserve(count * 3);
    data.indices.resize(count * 3);
    for (std::int64_t i = 0; i < count; ++i) {
        const auto k = static_cast<float>(i << lodLevel);
        data.positions.insert(data.positions.end(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        data.uv[0].insert(data.uv[0].end(), {{0, 0, k}, {1, 0, k}, {1, 1, k}});
    }
    // No vertex is shared between triangles, so the indices simply run 0, 1, 2 and so on.
    std::iota(data.indices.begin(), data.indices.end(), 0u);
    const Handle<Mesh> mesh = Create<Mesh>(std::move(data));
    mesh->SetBounds({{}, size});
    return mesh;
}

// Brings m_Foam in line with the list: makes objects for new IDs, moves those that exist, and
// destroys those whose ID is gone. Waves with the same ID share one entry, and the last of them
// sets its place and size.
void Oc_ShorelineWaves::RenderFoam(const std::vector<ShorelineWaveInfo>& waves) {
    if (!VAT_Mesh_Lod[0] || !m_FoamMaterial || !m_FoamShadowMaterial)
        return;
    const float height = GetTransform().Position().y;
    std::vector<int> active;
    for (const ShorelineWaveInfo& wave : waves) {
        auto [entry, isNew] = m_Foam.try_emplace(wave.ID);
        CustomLod& foam = entry->second;
        if (isNew) {
            foam.Parent = SceneObject::Create("FoamParticles");
            foam.Parent->SetHiding(Hiding::HiddenAndUnsaved);
            foam.Parent->SetParent(Owner(), Keep::LocalPose);
            for (int i = 0; i < LodCount; ++i) {
                // Shadows use a coarser mesh than the foam they belong to, as far as there is one.
                // With a divider of 2, level 3 would take mesh 5, while levels 6 and 7 would both
                // take mesh 7.
                const int shadowLod =
                    std::min(i + Ocq_Settings::Shoreline::ShadowParticlesDivider, LodCount - 1);
                foam.LodObjects[i] = CreateLodWave("FoamParticles_Lod" + std::to_string(i), foam.Parent,
                                                   VAT_Mesh_Lod[i], wave.TimeOffset, LodFoamSize[i], false);
                // The shadow hangs below the object of its level, so a change of level needs no
                // switching of shadows in UpdateLodLevels.
                foam.ShadowObjects[i] =
                    CreateLodWave("FoamParticlesShadow_Lod" + std::to_string(i), foam.LodObjects[i],
                                  VAT_Mesh_Lod[shadowLod], wave.TimeOffset, LodFoamSize[i] + 0.25f, true);
                // Shadows switch only when asked to change, so a new one starts as the last ones were.
                foam.ShadowObjects[i]->SetActive(m_LastCastShadows);
            }
        }
        active.push_back(wave.ID);
        Transform& transform = foam.Parent->GetTransform();
        // Lifts foam that is lower than its default. A height ratio of 0.5 gives 0.15 - 0.075 =
        // 0.075, while a ratio of 1 or more gives no lift.
        const float rise = 0.15f - 0.15f * Clamp01(SizeRatio(wave.ScaleY, wave.DefaultScaleY));
        transform.SetPosition({wave.PositionX, height + rise, wave.PositionZ});
        transform.SetEulerAngles({0, wave.EulerRotation, 0});
        transform.SetLocalScale({SizeRatio(wave.ScaleX, wave.DefaultScaleX),
                                 SizeRatio(wave.ScaleY, wave.DefaultScaleY),
                                 SizeRatio(wave.ScaleZ, wave.DefaultScaleZ)});
        // UpdateLodLevels measures the camera's distance from this stored position, so it must be
        // renewed whenever the wave moves.
        foam.Position = transform.Position();
    }
    // The LOD and shadow objects lie below the parent, so destroying that is enough. Handles to
    // them may remain in m_LodsToSwitchOff, which is why its entries are tested before use.
    for (auto entry = m_Foam.begin(); entry != m_Foam.end();) {
        if (std::ranges::count(active, entry->first) > 0) {
            ++entry;
            continue;
        }
        Oc_Extensions::SafeDestroy(entry->second.Parent);
        entry = m_Foam.erase(entry);
    }
}

Handle<SceneObject> Oc_ShorelineWaves::CreateLodWave(std::string name, const Handle<SceneObject>& parent,
                                                     const Handle<Mesh>& mesh, float timeOffset,
                                                     float lodParticleSize, bool useShadows) const {
    const Handle<SceneObject> object = SceneObject::Create(std::move(name));
    // Starts inactive because no level is chosen yet: ActiveLod is -1 until the first update.
    object->SetActive(false);
    object->SetHiding(Hiding::HiddenAndUnsaved);
    object->SetParent(parent, Keep::LocalPose);
    object->SetLayer(Ocq_Settings::Water::WaterLayer);
    const Handle<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {useShadows ? m_FoamShadowMaterial : m_FoamMaterial};
    renderer->shadows = useShadows ? ShadowCasting::ShadowsOnly : ShadowCasting::Off;
    // These go to the renderer and not to the material, since all waves share one material but
    // differ in time offset, and the levels differ in particle size.
    renderer->properties.SetFloat(GetIds().waveTimeOffset, timeOffset);
    renderer->properties.SetFloat(GetIds().sizeAdditiveScale, lodParticleSize);
    return object;
}

// Does its work in two rhythms. Levels left behind are switched off at every call, while choosing
// levels, switching shadows and renewing the foam materials wait for the timer.
void Oc_ShorelineWaves::UpdateLodLevels(Vec3 camPos, int qualityLevel, bool foamCastShadows,
                                        bool foamReceiveShadows) {
    if (!m_AreShorelineResourcesInitialized || m_Foam.empty())
        return;
    if (qualityLevel < 0 || qualityLevel >= LodCount)
        throw Base::OutOfRangeError("qualityLevel", "The quality level must lie in 0 to 7.");
    for (const Handle<SceneObject>& object : m_LodsToSwitchOff)
        if (object)
            object->SetActive(false);

    // Time adds up over the calls until half a second is reached. Frames of 0.2 s give an update
    // at every third call; the surplus is dropped, so updates are never closer than
    // UpdateEachSeconds.
    m_LodTimer = std::max(m_LodTimer, 0.0f) + Oc_Extensions::DeltaTime();
    if (m_LodTimer < UpdateEachSeconds)
        return;
    m_LodTimer = 0;
    // Must be emptied before new levels are chosen. If a wave went from level 2 to 3 and now
    // returns to 2, a leftover entry would switch level 2 off again at the next call.
    m_LodsToSwitchOff.clear();

    const std::array<const std::array<float, 8>*, 3> tables{&LodDistances_High, &LodDistances_Medium,
                                                            &LodDistances_Low};
    for (auto& [id, foam] : m_Foam) {
        const float distance = glm::distance(camPos, foam.Position);
        int selected = qualityLevel;
        // The distances rise, so the last one exceeded decides. At quality 0 a distance of 52
        // passes 40, 43, 46 and 50 but not 54, which gives level 3. At quality 1 the search starts
        // at level 1, and 32 passes 25 and 30, which gives level 2. From quality 3 on there is no
        // table: beyond 100 the last level is taken, otherwise the quality level itself.
        for (int i = qualityLevel; i < LodCount; ++i)
            if (distance > (qualityLevel < 3 ? (*tables[qualityLevel])[i] : 100))
                selected = i;
        if (selected == foam.ActiveLod)
            continue;
        // The old level goes at the next call, so that the change shows no gap.
        if (foam.ActiveLod >= 0)
            m_LodsToSwitchOff.push_back(foam.LodObjects[foam.ActiveLod]);
        foam.ActiveLod = selected;
        if (foam.LodObjects[selected])
            foam.LodObjects[selected]->SetActive(true);
    }

    // All eight shadows of each wave change together, not just the visible one, so that a later
    // change of level finds them right.
    if (foamCastShadows != m_LastCastShadows) {
        for (auto& [id, foam] : m_Foam)
            for (const Handle<SceneObject>& shadow : foam.ShadowObjects)
                if (shadow)
                    shadow->SetActive(foamCastShadows);
        m_LastCastShadows = foamCastShadows;
    }
    if (m_FoamMaterial)
        Ocq_CoreUtils::SetKeyword(*m_FoamMaterial, ShorelineKeywords().FOAM_RECEIVE_SHADOWS,
                                  foamReceiveShadows);
    UpdateFoamParameters();
}

Handle<Texture> Oc_ShorelineWaves::DepthTexture() const {
    const Handle<RenderTarget> baked = DepthRT.Get();
    return baked ? Handle<Texture>(baked) : DepthMap;
}

// The texture and the distances are set even without a depth record; only the size of the area
// depends on it.
void Oc_ShorelineWaves::SetDepthValues(Material& material) const {
    material.SetTexture(GetIds().depthTexture, DepthTexture());
    if (DepthParams)
        material.SetFloat(GetIds().depthOrthoSize, static_cast<float>(DepthParams->OtrhograpicSize));
    material.SetVector(GetIds().depthNearFar, NearFarDistance);
}

// Needs both materials and otherwise does nothing. The wind is read anew at each update, so the
// keyword follows a change of wind within about half a second.
void Oc_ShorelineWaves::UpdateFoamParameters() {
    if (!m_FoamMaterial || !m_FoamShadowMaterial)
        return;
    const bool isWindy = Base::Require(WaterInstance, "WaterInstance").GetWindSpeed() > 3.01f;
    for (Material* material : {m_FoamMaterial.Get(), m_FoamShadowMaterial.Get()}) {
        material->SetFloat(ShorelineID().Oc_GlobalTimeOffsetMultiplier, GlobalTimeOffsetMultiplier);
        material->SetFloat(ShorelineID().Oc_GlobalTimeSpeedMultiplier, GlobalTimeSpeedMultiplier);
        if (DepthParams)
            SetDepthValues(*material);
        material->SetTexture(GetIds().waveDisplacement, WaveDisplacement);
        material->SetTexture(GetIds().waveNormal, WaveNormal);
        material->SetTexture(GetIds().waveBooks, WaveBooks());
        material->SetFloat(GetIds().mapSize, static_cast<float>(m_LastAreaSize));
        material->SetVector(GetIds().areaPosition, Vec4(m_LastAreaPos, 0));
        Ocq_CoreUtils::SetKeyword(*material, ShorelineKeywords().FOAM_COMPUTE_WATER_OFFSET, isWindy);
    }
}

// Hands the water the maps of both wave sets, singly and packed, with the even IDs first in each
// pair. A baked target takes the place of the map read from a file, so a fresh bake shows without
// being saved.
void Oc_ShorelineWaves::UpdateShaderParameters() {
    WaterSystem& water = Base::Require(WaterInstance, "WaterInstance");
    const auto either = [](const TemporaryRenderTexture& baked, const Handle<Texture>& read) {
        const Handle<RenderTarget> target = baked.Get();
        return target ? Handle<Texture>(target) : read;
    };
    const std::array<Handle<Texture>, 4> maps{either(WaveRT1, WaveMap1), either(WaveRT2, WaveMap2),
                                              either(DataRT1, WaveDataMap1), either(DataRT2, WaveDataMap2)};
    Ocq_CoreUtils::SetTextures(water, {{ShorelineID().Oc_BakedWaves1_UV_Angle_Alpha, maps[0]},
                                       {ShorelineID().Oc_BakedWaves2_UV_Angle_Alpha, maps[1]},
                                       {ShorelineID().Oc_BakedWaves1_TimeOffset_Scale, maps[2]},
                                       {ShorelineID().Oc_BakedWaves2_TimeOffset_Scale, maps[3]},
                                       {GetIds().waveDisplacement, WaveDisplacement},
                                       {GetIds().waveNormal, WaveNormal},
                                       {GetIds().waveMaps, m_WaveMaps.Pack(maps)},
                                       {GetIds().waveBooks, WaveBooks()}});
    Ocq_CoreUtils::SetVectors(water, {{GetIds().waveMapsNearest, TexturePack::Nearest(maps)}});
    Ocq_CoreUtils::SetFloats(water,
                             {{ShorelineID().Oc_GlobalTimeOffsetMultiplier, GlobalTimeOffsetMultiplier},
                              {ShorelineID().Oc_GlobalTimeSpeedMultiplier, GlobalTimeSpeedMultiplier},
                              {GetIds().mapSize, static_cast<float>(m_LastAreaSize)}});
    Ocq_CoreUtils::SetVectors(water, {{GetIds().areaPosition, Vec4(m_LastAreaPos, 0)}});
    if (DepthParams) {
        Ocq_CoreUtils::SetTextures(water, {{GetIds().depthTexture, DepthTexture()}});
        Ocq_CoreUtils::SetFloats(
            water, {{GetIds().depthOrthoSize, static_cast<float>(DepthParams->OtrhograpicSize)}});
        Ocq_CoreUtils::SetVectors(water, {{GetIds().depthNearFar, NearFarDistance}});
    }
}

// Packs displacement and normals only when one of the two handles has changed or the packed target
// is gone. UpdateFoamParameters asks once for each material, so packing at every call would repeat
// the same work.
Handle<RenderTarget> Oc_ShorelineWaves::WaveBooks() {
    const std::array<Handle<Texture>, 2> books{WaveDisplacement, WaveNormal};
    if (books != m_PackedBooks || !m_WaveBooksTarget) {
        m_WaveBooksTarget = m_WaveBooks.Pack(books);
        m_PackedBooks = books;
    }
    return m_WaveBooksTarget;
}

void Oc_ShorelineWaves::ClearFoam() {
    for (auto& [id, foam] : m_Foam)
        Oc_Extensions::SafeDestroy(foam.Parent);
    m_Foam.clear();
    m_LodsToSwitchOff.clear();
}

// Leaves the bake material alive, which only Release destroys; BakeWavesToTexture therefore tests
// for it separately. The maps read from files go too, not just the baked targets.
void Oc_ShorelineWaves::ReleaseEditorResources() {
    Oc_Extensions::SafeDestroy(WaveMap1, WaveMap2, WaveDataMap1, WaveDataMap2, DepthMap);
    if (m_DepthCamera) {
        Handle<SceneObject> cameraObject = m_DepthCamera->Owner();
        Oc_Extensions::SafeDestroy(cameraObject);
    }
    m_DepthCamera = nullptr;
    Oc_Extensions::SafeDestroy(m_QuadMeshes[0], m_QuadMeshes[1]);
    Ocq_CoreUtils::ReleaseTemporaryRenderTextures(false, {&WaveRT1, &WaveRT2, &DataRT1, &DataRT2, &DepthRT});
    // The next bake makes the camera again.
    m_AreEditorResourcesInitialized = false;
}

// Raises the count first, so that waiting coroutines notice. It may run more than once, by a
// direct call and again from OnDisable, so everything it gives up is also reset to its starting
// state, except m_Status and the emptied list.
void Oc_ShorelineWaves::Release() {
    ++m_Releases;
    // The water must let go of the materials before they are destroyed. WaterInstance may be unset
    // here, and unlike in InitializeMaterials that is no error.
    if (WaterInstance)
        for (const Handle<Material>& material : {m_FoamMaterial, m_FoamShadowMaterial})
            WaterInstance->RemoveMaterialFromWaterRendering(material);
    Oc_Extensions::SafeDestroy(m_BakeMaterial, m_FoamMaterial, m_FoamShadowMaterial);
    ClearFoam();
    if (m_Data)
        m_Data->ShorelineWaves.clear();
    ReleaseEditorResources();
    Oc_Extensions::SafeDestroy(WaveDisplacement, WaveNormal, VAT_Position, VAT_RangeLookup, VAT_Offset);
    m_WaveMaps.Release();
    m_WaveBooks.Release();
    // Forgets the packed pair, so that WaveBooks packs again after the next load.
    m_PackedBooks = {};
    m_WaveBooksTarget = nullptr;
    for (Handle<Mesh>& mesh : VAT_Mesh_Lod)
        Oc_Extensions::SafeDestroy(mesh);
    m_LastCastShadows = false;
    m_LodTimer = 0;
    m_AreEditorResourcesInitialized = false;
    m_AreShorelineResourcesInitialized = false;
}

} // namespace Ocq
