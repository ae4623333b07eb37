/*
 * Holds two comparisons on the water system: wave steps on a large grid against a small one, and
 * height queries against the same lookup written inline. MakeWater installs a WaterAssets that
 * answers any request for bytes with one synthetic sea, so no asset files are needed. SumHeights
 * feeds both height sides the same points.
 */
#include "base/io/BinaryWriter.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/WaterAssets.h"
#include "support/Comparison.h"

using namespace Engine;
using namespace Ocq;

namespace {

constexpr int Queries = 1'000'000;

struct OneSeaState : WaterAssets {
    bool Exists(const std::string&) override { return false; }
    Handle<Texture> LoadTexture(const std::string&) override { return nullptr; }

    Base::Bytes LoadBytes(const std::string&) override {
        Base::BinaryWriter file;
        for (float value : {-2.0f, 0.02f, 100.0f})
            file.Write<float>(value);
        file.Write<std::int32_t>(256);
        file.Write<std::int32_t>(256);
        file.Write<float>(1);
        // Writes 8 bytes for each of the 256 by 256 cells. The product wraps at 256: i = 37 gives
        // 259, stored as 3.
        for (int i = 0; i < 256 * 256 * 8; ++i)
            file.Write<std::uint8_t>(i * 7);
        return file.Take();
    }
};

Handle<WaterSystem> MakeWater() {
    Ocq::RegisterModule();
    WaterAssets::Install(std::make_shared<OneSeaState>());
    const Handle<WaterSystem> water = SceneObject::Create()->AddComponent<WaterSystem>();
    water->StaticHeightMapPath = "sea";
    return water;
}

/// An iteration covers 512 by 512 cells, in as many steps as that takes.
template <int Size>
void StepWaves(benchmark::State& state) {
    const Handle<WaterSystem> water = MakeWater();
    const Handle<FFT_GPU> waves = water->Owner()->AddComponent<FFT_GPU>();
    waves->waterSystem = water;
    float time = 0;
    const auto step = [&] {
        waves->ComputeFFT(FFT_GPU::LodPrefix::LOD2, FFT_GPU::LodPrefix::LOD2, Size, 0, 100, 0.4f, 8, 0,
                          time += 0.03f, {}, true);
        Gpu::Finish();
    };
    // An untimed first step keeps the work of a first call out of the measurement.
    step();
    // Size 512 takes 1 step, and size 128 takes 262,144 / 16,384 = 16.
    for (auto _ : state)
        for (int i = 0; i < 512 * 512 / (Size * Size); ++i)
            step();
    DestroyNow(water->Owner());
}

void SumHeights(benchmark::State& state, auto heightAt) {
    for (auto _ : state) {
        float sum = 0;
        // x sweeps from -180 to about 190 every 1000 queries while z creeps from -200 to about
        // 210, so negative coordinates occur on both axes.
        for (int i = 0; i < Queries; ++i)
            sum += heightAt(Vec3(i % 1000 * 0.37f - 180, 0, i * 0.00041f - 200));
        // Keeps the compiler from dropping the loop as unused.
        benchmark::DoNotOptimize(sum);
    }
}

void QueryHeights(benchmark::State& state) {
    WaterSystem& water = *MakeWater();
    if (!water.GetBakedHeightData())
        return state.SkipWithError("The heights did not load.");
    bool isEmpty = false;
    SumHeights(state, [&](Vec3 point) { return water.GetStaticWaterSurfaceData(point, isEmpty).Position.y; });
}

void ComputeHeightsInline(benchmark::State& state) {
    WaterSystem& water = *MakeWater();
    const Ocq_FFT_BakeHeightData& set = *water.GetBakedHeightData();
    SumHeights(state, [&](Vec3 point) {
        const auto cell = [&](float coordinate, int cells) {
            // Shifts by half the domain and wraps. fmod keeps the sign, so a negative remainder
            // gets one more domain added: with a scale of 100 and 256 cells, -180 gives fmod(-130,
            // 100) = -30, then 70, then cell 179.
            const float u = std::fmod(set.DomainScale / 2 + coordinate, set.DomainScale);
            // Adding the scale to a tiny negative remainder can round to the scale itself, which
            // would give an index of cells; the min keeps it in range.
            return std::min(static_cast<int>((u < 0 ? u + set.DomainScale : u) / set.DomainScale * cells),
                            cells - 1);
        };
        // The elapsed time in frames, wrapped by the number of frames so that the sea loops.
        const int frame =
            static_cast<int>(water.WaveTime() / (1 / water.FPS)) % static_cast<int>(set.DataPerFrame.size());
        // Cells are stored row by row, with x running fastest.
        const int index = cell(point.x, set.SourceWidth) + cell(point.z, set.SourceHeight) * set.SourceWidth;
        return set.MinOffsetHeight + set.StepFactor * set.DataPerFrame[frame].PerHeight[index] +
               set.WaterHeight;
    });
}

const Bench::Comparison waveStep("wave-step", 1.5, &StepWaves<512>, &StepWaves<128>);
const Bench::Comparison waterHeight("water-height", 1.5, &QueryHeights, &ComputeHeightsInline);

} // namespace
