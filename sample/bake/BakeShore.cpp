// Writes the sample's shore into a folder, as the files that a game ships beside its package: the textures
// that all shores share, and this water's wave list, the maps of where its waves cover the sea, and the
// depths under them, seen from above the coast. docs/formats.md has their forms.

#include "BakeShore.h"

#include "../code/Coast.h"
#include "../code/SeaState.h"
#include "ShoreTextures.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/shoreline/Oc_ShorelineWaves.h"

#include <fmt/format.h>

#include <chrono>

using namespace Engine;
using namespace Ocq;
namespace Sea = Sample::SeaState;
namespace ShoreTextures = Sample::ShoreTextures;

namespace {

using Wave = Oc_ShorelineWaves::ShorelineWaveInfo;

constexpr float FirstWave = 10, LastWave = 250; // Metres along the coast.
constexpr float WaveSpacing = 10.5f;            // Narrower than a wave, so that neighbours overlap.
constexpr float Offshore = 10;                  // From the waterline to a wave's centre.

/// A wave a few metres out, facing the beach, at each step along it. Their runs start a little later from
/// one to the next, as when a swell meets the coast at an angle.
std::vector<Wave> LineWavesUp() {
    std::vector<Wave> waves;
    const float period = 1 / Oc_ShorelineWaves::GlobalTimeOffsetMultiplier;
    for (float along = FirstWave; along <= LastWave; along += WaveSpacing) {
        const int id = static_cast<int>(waves.size());
        const Vec3 place = Sample::Coast::WorldPlace(along, Sample::Coast::Bend(along) - Offshore);
        const Vec3 inland =
            glm::normalize(Sample::Coast::Inland - Sample::Coast::Along * Sample::Coast::BendSlope(along));
        const float jitter = std::sin(static_cast<float>(id) * 12.9898f) * 0.5f + 0.5f;
        waves.push_back({.ID = id,
                         .PositionX = place.x,
                         .PositionZ = place.z,
                         .EulerRotation = glm::degrees(std::atan2(-inland.x, -inland.z)),
                         .ScaleX = 14 + 3 * jitter,
                         .ScaleY = 3.6f + 1.2f * jitter,
                         .TimeOffset = std::fmod(0.9f * static_cast<float>(id) + 2 * jitter, 9.0f) * period});
        // Where the coast is shaped anew, the waves must still stand in the surf, and inside the maps.
        const float depth = -Sample::Coast::GroundAt(along, Sample::Coast::Bend(along) - Offshore);
        if (depth < 0.5f || depth > 4)
            throw std::runtime_error(fmt::format("A wave would stand in {0} m of water.", depth));
        // A wave's quad reaches at most its half diagonal from its centre.
        const Vec2 offset = Vec2(place.x, place.z) - Vec2(Sea::ShoreAreaCenter.x, Sea::ShoreAreaCenter.z);
        if (std::max(std::abs(offset.x), std::abs(offset.y)) + 12 > Sea::ShoreAreaSize / 2.0f)
            throw std::runtime_error("A wave lies outside the shore's area.");
    }
    return waves;
}

template <class T>
T Run(Task<T> task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!task.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("The shore's bake did not finish.");
        FrameLoop::Step(1 / 30.0);
    }
    return task.Result();
}

} // namespace

void BakeShore(const std::string& folder) {
    Application::Facts().streamingAssetsPath = folder + "/package/streaming-assets";
    const std::string root = Application::Facts().streamingAssetsPath + "/WaterSystemData";
    ShoreTextures::Write(root);
    const std::string guid(Sea::ShoreGuid);
    Base::CreateFolders(root + "/ShorelineMaps/" + guid);

    const Handle<SceneObject> coast = SceneObject::Create("Coast");
    const Handle<MeshRenderer> renderer = coast->AddComponent<MeshRenderer>();
    renderer->mesh = Create<Mesh>(Sample::Coast::Mesh());
    renderer->materials = {Create<Material>(Shader::Find("Lit"))};

    // The bake hands its maps to a water, as the editing tool does; this one makes no waves of its own.
    const Handle<WaterSystem> water = SceneObject::Create("Sea")->AddComponent<WaterSystem>();
    water->FFT_SimulationSize = FFT_GPU::SizeSetting::Size_32;
    water->isBakingFFT = true;
    // Seen from the water's level, as the game's shore stands.
    const Handle<Oc_ShorelineWaves> shore = SceneObject::Create("Shore")->AddComponent<Oc_ShorelineWaves>();
    shore->WaterInstance = water;
    const std::shared_ptr<Oc_ShorelineWaves::ShorelineData> data = Run(shore->GetShorelineData(guid));
    data->ShorelineWaves = LineWavesUp();
    shore->SavesWavesParamsToDataFolder(guid, "");
    Run(shore->BakeWavesToTexture(Sea::ShoreAreaSize, Sea::ShoreAreaCenter, 1, {}, guid));

    const std::string own = root + "/ShorelineMaps/" + guid + "/";
    ShoreTextures::Save(*shore->WaveRT1.Get(), own + "Oc_Shoreline1_UV_Angle_Alpha", TextureFormat::Rgba16F);
    ShoreTextures::Save(*shore->WaveRT2.Get(), own + "Oc_Shoreline2_UV_Angle_Alpha", TextureFormat::Rgba16F);
    ShoreTextures::Save(*shore->DataRT1.Get(), own + "Oc_BakedWaves1_TimeOffset_Scale", TextureFormat::Rg16F);
    ShoreTextures::Save(*shore->DataRT2.Get(), own + "Oc_BakedWaves2_TimeOffset_Scale", TextureFormat::Rg16F);
    ShoreTextures::Save(*shore->DepthRT.Get(), own + "Oc_Shoreline_Depth", TextureFormat::R32F);
    Oc_WaterOrthoDepth::SaveDepthDataToFile(shore->DepthParams, own + "Oc_Shoreline_DepthData");
    for (const Handle<SceneObject>& made : {shore->Owner(), water->Owner(), coast})
        DestroyNow(made);
}
