// The wave step, and the surface queries that follow its clock.

#include "base/Error.h"
#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/WaterAssets.h"
#include "qor/water/waves/Ocq_FFT_ToHeightMap.h"

#include <fmt/format.h>

using namespace Engine;

namespace Ocq {
namespace {

using LodPrefix = FFT_GPU::LodPrefix;
using TextureType = FFT_GPU::TextureType;

// Upper limit for one sequence; loading ends earlier at the first frame that is missing.
constexpr std::size_t MaxBakedFrames = 256;

// Four levels share two shader slots: 1 and 3 use the first, 2 and 4 the second. In strong wind
// levels 3 and 4 thus take the places of 1 and 2.
int SlotOf(int level) {
    return level % 2 == 1 ? 1 : 2;
}

TextureType NormalTypeOf(int level) {
    return SlotOf(level) == 1 ? TextureType::Normal : TextureType::NormalFoam;
}

// The names are indexed by the value of `TextureType`, so their order must follow that enum. Frame
// 7 of level 2 with `NormalFoam` ends in `LOD2_NormalFoam/LOD2_NormalFoam_7.asset`.
std::string BakedFramePath(LodPrefix lod, TextureType type, std::size_t frame) {
    constexpr std::array Names{"Displacement", "Normal", "Foam", "NormalFoam"};
    return fmt::format("{0}/LOD{1}_{2}/LOD{1}_{2}_{3}.asset", FFT_GPU::recordPath, static_cast<int>(lod),
                       Names.at(static_cast<std::size_t>(type)), frame);
}

/// Negative when no frame of the loop fits.
int FrameOfLoop(float frames, std::size_t count) {
    // The limit keeps the cast within the range of int, and NaN fails the comparison too. Frame
    // 130.7 in a loop of 64 gives 130 % 64 = 2; a negative time can give a negative remainder.
    return count > 0 && std::abs(frames) < 2e9f ? static_cast<int>(frames) % static_cast<int>(count) : -1;
}

} // namespace

// The frames of one level, indexed by frame number. The two sequences load independently, so their
// lengths can differ at any moment. The water holds the shared pointer and the loaders weak ones,
// so dropping the level also stops its loading.
struct WaterSystem::BakedLevel {
    std::vector<Handle<Texture>> displacements;
    std::vector<Handle<Texture>> normals;

    void Store(int level, TextureType type, std::size_t frame, Handle<Texture> texture) {
        // Level 2 takes plain normals as well as its usual kind; level 4 doesn't. Types that fit
        // neither table are dropped.
        const bool isNormal = type == NormalTypeOf(level) || (type == TextureType::Normal && level == 2);
        if (!isNormal && type != TextureType::Displacement)
            return;
        std::vector<Handle<Texture>>& table = isNormal ? normals : displacements;
        // Grows the table but never shrinks it, so storing an early frame again keeps the later
        // ones.
        table.resize(std::max(table.size(), frame + 1));
        table[frame] = std::move(texture);
    }
};

Handle<FFT_GPU> WaterSystem::Simulation(LodPrefix slot) {
    Handle<FFT_GPU>& simulation = m_Simulations[static_cast<std::size_t>(slot)];
    // Creates the simulation again after `RenderWaves` has destroyed it in weak wind. Without the
    // temporary object the result is null.
    if (!simulation && _tempObject) {
        simulation = _tempObject->AddComponent<FFT_GPU>();
        simulation->waterSystem = this;
    }
    return simulation;
}

void WaterSystem::RenderWaves() {
    static const PropertyId directionId("Oc_WaveDir"), speedId("Oc_WaveSpeed"),
        turbulenceId("Oc_WindTurbulence");
    // The turn of 225 degrees applies to the shader's direction alone; the simulation gets
    // `WindRotation` as it is. A rotation of 0 gives about (-0.71, 0, -0.71).
    const float angle = glm::radians(WindRotation + 225);
    ForEachMaterial([&](Material& material) {
        material.SetVector(directionId, Vec3(std::cos(angle), 0, std::sin(angle)));
        material.SetFloat(speedId, TimeScale);
        material.SetFloat(turbulenceId, WindTurbulence);
    });

    const float step = 1 / FPS;
    if (!IsStepDue(step))
        return;
    // The rest is dropped, not carried over, so a long frame still advances the waves by a single
    // step instead of catching up.
    deltaTempTime = 0;
    totalTime += step * TimeScale;

    const float wind = GetWindSpeed();
    if (wind < 2)
        Oc_Extensions::SafeDestroy(m_Simulations[1]);
    if (wind < 3)
        Oc_Extensions::SafeDestroy(m_Simulations[2]);
    // Must be set before the levels run, because `SimulateLevel` reads it to decide on foam.
    SimulationsLevel = wind < 3 ? 1 : 2;

    // Maps the setting from 0..1 to 0.05..0.5, so the simulation never gets zero turbulence; 0.5
    // gives 0.275.
    const float turbulence = 0.05f + Clamp01(WindTurbulence) * 0.45f;
    // A wind of 4 runs level 2 alone, 8 runs levels 1 and 2, and 12 runs levels 3 and 4. At 2 or
    // less nothing runs.
    if ((wind > 2 && wind <= 3) || wind > 5)
        SimulateLevel(wind > 10 ? 3 : 1, turbulence, step);
    if (wind > 3)
        SimulateLevel(wind > 10 ? 4 : 2, turbulence, step);
}

bool WaterSystem::IsStepDue(float step) {
    const double now = Clock::RealTime();
    // The time is taken before the step is checked, so a spell with an unusable step doesn't pile
    // up and count later.
    const auto passed = static_cast<float>(now - std::exchange(lastTime, now));
    if (!(step > 0) || !std::isfinite(step))
        return false;
    // While baking, each call counts as one full step, which makes the frames independent of the
    // real frame rate.
    deltaTempTime += isBakingFFT ? step : passed;
    // A step may come up to 0.01 early: at 30 steps a second it is due from about 0.023 instead of
    // 0.033. Steps shorter than 0.01 are due at every call.
    return deltaTempTime > step || std::abs(deltaTempTime - step) < 0.01f;
}

// Real-time simulation needs the temporary object, since the result of `Simulation` is used
// unchecked.
void WaterSystem::SimulateLevel(int level, float turbulence, float step) {
    if (!isRealtime)
        return PlayBakedLevel(level, step);

    const bool isFirstSlot = SlotOf(level) == 1;
    const auto slot = static_cast<LodPrefix>(SlotOf(level));
    // The second slot always computes foam. The first does so only for level 1 while it is the
    // single simulation.
    const bool isFoam = !isFirstSlot || (level == 1 && SimulationsLevel == 1);
    Simulation(slot)->ComputeFFT(slot, static_cast<LodPrefix>(level), static_cast<int>(FFT_SimulationSize), 0,
                                 isFirstSlot ? DomainSizeLod1 : DomainSizeLod2, turbulence, GetWindSpeed(),
                                 glm::radians(WindRotation), totalTime, waterSharedMaterials, isFoam);
    // Frees the baked frames and ends their loading. Going back to baked waves therefore loads
    // anew and restarts the clock.
    m_BakedLevels[level - 1].reset();
}

void WaterSystem::PlayBakedLevel(int level, float step) {
    // Must be a reference: `InitBakedLevel` fills this very entry, and a copy would still be null
    // below.
    const std::shared_ptr<BakedLevel>& baked = m_BakedLevels[level - 1];
    if (!baked) {
        InitBakedLevel(level);
    } else {
        // Only the missing sequence is tried again, so that the clock runs on for the other level and for
        // queries.
        if (baked->displacements.empty())
            (void)LoadTextures(static_cast<LodPrefix>(level), TextureType::Displacement);
        if (baked->normals.empty())
            (void)LoadTextures(static_cast<LodPrefix>(level), NormalTypeOf(level));
    }

    const int wanted = FrameOfLoop(totalTime / step, baked->displacements.size());
    // Normals that lag behind hold the picture at their last frame: if 8 is wanted and 6 normals
    // are loaded, frame 5 is shown. Without any normals the result is -1, and the materials stay
    // unchanged.
    const int frame = std::min(wanted, static_cast<int>(baked->normals.size()) - 1);
    if (frame < 0)
        return;
    const int slot = SlotOf(level);
    ForEachMaterial([&](Material& material) {
        UpdateMaterialParameters(slot, slot == 1 ? DomainSizeLod1 : DomainSizeLod2, material,
                                 baked->displacements[frame], baked->normals[frame], nullptr);
    });
}

void WaterSystem::InitBakedLevel(int level) {
    // The new tables must be in place before loading starts, because each loader binds to the
    // entry it finds. Loaders of the old tables then end by themselves.
    m_BakedLevels[level - 1] = std::make_shared<BakedLevel>();
    // The clock is shared, so the other levels and the height queries start over too.
    totalTime = 0;
    (void)LoadTextures(static_cast<LodPrefix>(level), TextureType::Displacement);
    (void)LoadTextures(static_cast<LodPrefix>(level), NormalTypeOf(level));
}

Task<> WaterSystem::LoadTextures(LodPrefix lod, TextureType type) {
    const int level = static_cast<int>(lod);
    if (level < 1 || level > std::ssize(m_BakedLevels))
        co_return;
    // A weak pointer, so that loading doesn't keep a dropped level alive or write into its
    // successor. The water's members aren't touched after this line, so the task may outlive the
    // water.
    const std::weak_ptr<BakedLevel> tables = m_BakedLevels[level - 1];
    for (std::size_t frame = 0; frame < MaxBakedFrames && !tables.expired(); ++frame) {
        const std::string path = BakedFramePath(lod, type, frame);
        WaterAssets& assets = WaterAssets::Current();
        const Handle<Texture> texture = assets.Exists(path) ? assets.LoadTexture(path) : nullptr;
        // Checked again after the load, since the `lock` below must not return null.
        if (!texture || tables.expired())
            co_return;
        tables.lock()->Store(level, type, frame, texture);
        if (frame % 2 == 0)
            co_await NextFrame();
    }
}

void WaterSystem::UpdateMaterialParameters(int slot, float domainSize, Material& material,
                                           const Handle<Texture>& displacement, const Handle<Texture>& normal,
                                           const Handle<Texture>& foam) {
    // Other slots, such as 0, are ignored. A foam texture passed for slot 1 is ignored as well.
    if (slot != 1 && slot != 2)
        return;
    const FFT_GPU::SlotIds& ids = FFT_GPU::SlotIds::Of(static_cast<LodPrefix>(slot));
    material.SetTexture(ids.displacement, displacement);
    material.SetTexture(ids.normal, normal);
    material.SetFloat(ids.domainSize, domainSize);
    if (slot == 2)
        material.SetTexture(ids.foam, foam);
}

Oc_WaterSurfaceData WaterSystem::GetWaterSurfaceData(Vec3 worldPosition, bool& isEmpty) {
    TryGetBakedHeightData();
    return GetStaticWaterSurfaceData(worldPosition, isEmpty);
}

Oc_WaterSurfaceData WaterSystem::GetStaticWaterSurfaceData(Vec3 worldPosition, bool& isEmpty) const {
    isEmpty = false;
    // Without a set the point comes back unchanged with true; false means that there is a set but
    // it gave no height here.
    if (!m_BakeHeightData)
        return {true, worldPosition};
    const Ocq_FFT_BakeHeightData& set = *m_BakeHeightData;
    // Divides by the step as `PlayBakedLevel` does, so that both round alike and the heights keep
    // to the frame on show.
    const int frame = FrameOfLoop(totalTime / (1 / FPS), set.DataPerFrame.size());
    const int cell = TileCellAt(worldPosition, set.DomainScale, set.SourceWidth, set.SourceHeight);
    float height = 0;
    if (!set.GetHeight(frame, cell, height))
        return {false, worldPosition};
    // Heights are relative to the level stored in the set, not to this object's position: 0.4 with
    // a level of 10 gives 10.4.
    return {true, {worldPosition.x, height + set.WaterHeight, worldPosition.z}};
}

std::shared_ptr<Ocq_FFT_BakeHeightData> WaterSystem::GetBakedHeightData() {
    TryGetBakedHeightData();
    return m_BakeHeightData;
}

int WaterSystem::GetSampleFrameIndex(float time) const {
    if (!m_BakeHeightData || m_BakeHeightData->DataPerFrame.empty())
        throw Base::InvalidOperationError("The water has no baked heights.");
    // At 30 frames a second, time 2.5 is frame 75, which is 11 in a loop of 64.
    return FrameOfLoop(time * FPS, m_BakeHeightData->DataPerFrame.size());
}

// Disposes the sets themselves, so pointers handed out by `GetBakedHeightData` must not be used
// afterwards. The current set is one of them and is dropped too.
void WaterSystem::DestroyAllBakedHeightData() {
    for (const auto& [name, set] : std::exchange(m_AllHeightDatas, {}))
        if (set)
            set->Dispose();
    m_BakeHeightData.reset();
}

void WaterSystem::TryGetBakedHeightData() {
    // The weather's name wins over this water's own path.
    const std::string& name =
        WeatherSeaHeightDataName.empty() ? StaticHeightMapPath : WeatherSeaHeightDataName;
    // Clears just the current set; those already loaded stay cached for when their name returns.
    if (name.empty())
        return m_BakeHeightData.reset();
    // A reference into the map, so the load below fills the cache. A set that is missing or has no
    // frames is tried again at each call.
    std::shared_ptr<Ocq_FFT_BakeHeightData>& set = m_AllHeightDatas[name];
    if (!set || set->DataPerFrame.empty())
        set = Ocq_FFT_BakeHeightData::DeserializeFromFile(fmt::format(HeightConfigFilename, name));
    if (m_BakeHeightData != set)
        m_BakeHeightData = set;
}

Handle<Ocq_FFT_ToHeightMap> WaterSystem::fft_HeightData() {
    if (!_fft_HeightData && _tempObject) {
        _fft_HeightData = _tempObject->AddComponent<Ocq_FFT_ToHeightMap>();
        _fft_HeightData->WaterInstance = this;
        // The callback holds a handle and checks it, because the read can complete after the water
        // is gone.
        _fft_HeightData->IsDataReadCompleted.Add([self = Handle<WaterSystem>(this)] {
            if (self)
                self->isBuoyancyDataReadCompleted = true;
        });
    }
    return _fft_HeightData;
}

void WaterSystem::UpdateFFT_HeightData() {
    // Needs the temporary object, without which there is no component to call. With two
    // simulations the heights use the second domain size, otherwise the first.
    fft_HeightData()->UpdateHeightData(SimulationsLevel <= 0 ? 64 : 256,
                                       SimulationsLevel < 2 ? DomainSizeLod1 : DomainSizeLod2,
                                       WaterWorldPosition().y);
}

} // namespace Ocq
