// Writes the sample's sea into a folder: the frames of both wave slots over one loop, the heights of the
// surface that they make together, on which the crate floats, and its shore. docs/formats.md has their forms.

#include "../code/SeaState.h"
#include "BakeShore.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/GraphicsFiles.h"
#include "engine/graphics/Module.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/waves/Ocq_FFT_BakeHeightData.h"

#include <fmt/format.h>

#include <iostream>

using namespace Engine;
using namespace Ocq;
namespace Sea = Sample::SeaState;

namespace {

using LodPrefix = FFT_GPU::LodPrefix;

/// One wave slot, stepped as the water steps it at this wind.
struct Slot {
    LodPrefix level;
    float domainSize;
    bool isFoam;
    std::string_view normalName;
    Handle<FFT_GPU> simulation;

    // Const, yet it changes the simulation behind the handle. Foam carries over from one call to
    // the next, so frames must be stepped in order.
    void Step(float time) const {
        // Maps the wind's turbulence from 0 to 1 onto 0.05 to 0.5; a setting of 0.5 gives 0.275.
        const float turbulence = 0.05f + Clamp01(Sea::WindTurbulence) * 0.45f;
        simulation->ComputeFFT(level, level, Sea::TextureSize, 0, domainSize, turbulence, Sea::WindSpeed,
                               glm::radians(Sea::WindRotation), time, {}, isFoam);
    }

    // The slot with foam takes its normals from the foam texture, which is why its files have
    // another kind in their names.
    const Handle<RenderTarget>& Normals() const {
        return isFoam ? simulation->FoamTexture2 : simulation->NormalTexture;
    }

    std::string FramePath(std::string_view kind, int frame) const {
        return fmt::format("Assets/Q7/Res/WaterSystem/FFTTexture/LOD{0}_{1}/LOD{0}_{1}_{2}.asset",
                           static_cast<int>(level), kind, frame);
    }
};

/// A tile's displacements in metres, repeated over the world like the water shader repeats them.
struct Tile {
    float side;
    std::vector<Color> texels;

    // Blends the four nearest texels. Texel centres lie at half steps, hence the 0.5 taken off:
    // place 0 becomes -0.5, so low is -1 and t is 0.5, an even mix of the tile's last texel and
    // its first.
    Vec3 At(Vec2 place) const {
        const int size = Sea::TextureSize;
        const Vec2 point = place / side * static_cast<float>(size) - 0.5f;
        const Vec2 low = glm::floor(point), t = point - low;
        const auto texel = [&](int dx, int dy) {
            // The remainder of a negative number is negative in C++, so the size is added and the
            // remainder taken again: with 8 texels, -1 stays -1, then becomes 7.
            const int x = ((static_cast<int>(low.x) + dx) % size + size) % size;
            const int y = ((static_cast<int>(low.y) + dy) % size + size) % size;
            return Vec3(texels[static_cast<std::size_t>(y * size + x)].ToVector());
        };
        return glm::mix(glm::mix(texel(0, 0), texel(1, 0), t.x), glm::mix(texel(0, 1), texel(1, 1), t.x),
                        t.y);
    }
};

// Surface textures get mipmaps and trilinear filtering; displacements get neither, just bilinear
// filtering. Both repeat, as the tiles do.
void WriteTexture(const std::string& path, const Handle<RenderTarget>& source, bool isSurface) {
    const auto texture = Create<Texture>(TextureDescription{.width = source->Width(),
                                                            .height = source->Height(),
                                                            .format = TextureFormat::Rgba16F,
                                                            .hasMipmaps = isSurface});
    texture->SetPixels(source->ReadPixels());
    texture->sampling = {isSurface ? TextureFilter::Trilinear : TextureFilter::Bilinear, TextureWrap::Repeat};
    Base::CreateFolders(Base::FolderOf(path));
    Base::WriteAtomically(path, EncodeTextureFile(*texture, TextureFormat::Rgba16F));
    DestroyNow(texture);
}

/// The height of the surface above a place. The waves move each point sideways too, so this looks for the
/// point that they move to `place`.
float HeightAt(std::span<const Tile> tiles, Vec2 place) {
    const auto displacement = [&](Vec2 point) {
        Vec3 sum;
        for (const Tile& tile : tiles)
            sum += tile.At(point);
        return sum;
    };
    // Starts from the place itself and, each round, steps back by the sideways shift found at the
    // last guess. If the waves move the point at x = 4.7 by 0.3, the guess for x = 5 settles on
    // 4.7. This closes in as long as the shift changes by less than a metre per metre; there is no
    // test for it, just twelve rounds.
    Vec2 origin = place;
    for (int round = 0; round < 12; ++round) {
        const Vec3 moved = displacement(origin);
        origin = place - Vec2(moved.x, moved.z);
    }
    return displacement(origin).y;
}

void Bake(const std::string& folder) {
    // Both simulations are tied to this one water, which holds the length of the loop.
    const auto water = SceneObject::Create("Sea")->AddComponent<WaterSystem>();
    water->LoopDuration = Sea::LoopDuration;
    std::array slots{Slot{LodPrefix::LOD1, Sea::DomainSizeLod1, false, "Normal", nullptr},
                     Slot{LodPrefix::LOD2, Sea::DomainSizeLod2, true, "NormalFoam", nullptr}};
    for (Slot& slot : slots) {
        slot.simulation = SceneObject::Create()->AddComponent<FFT_GPU>();
        slot.simulation->waterSystem = water;
    }

    std::vector<std::vector<float>> heights;
    // The first loop only lets the foam build up, so that the recorded one joins its end to its start.
    for (int loop = 0; loop < 2; ++loop)
        for (int frame = 0; frame < Sea::Frames; ++frame) {
            std::vector<Tile> tiles;
            for (const Slot& slot : slots) {
                // Stepped in both loops; the first skips just the recording.
                slot.Step(static_cast<float>(frame) / Sea::FPS);
                if (loop == 0)
                    continue;
                WriteTexture(folder + '/' + slot.FramePath("Displacement", frame),
                             slot.simulation->DisplaceTexture, false);
                WriteTexture(folder + '/' + slot.FramePath(slot.normalName, frame), slot.Normals(), true);
                // Both slots must be in the list before the heights are sampled, since the surface
                // is the sum of their displacements.
                tiles.push_back({slot.domainSize, slot.simulation->DisplaceTexture->ReadPixels()});
            }
            if (loop == 0)
                continue;
            // The surface query's cells: the larger tile centred on the origin, rows along x.
            std::vector<float>& cells = heights.emplace_back();
            // Heights are taken at cell centres. A 40 m tile with 4 cells would have cells of 10
            // m, with centres at -15, -5, 5 and 15.
            const float cell = Sea::DomainSizeLod2 / Sea::HeightCells;
            for (int z = 0; z < Sea::HeightCells; ++z)
                for (int x = 0; x < Sea::HeightCells; ++x)
                    cells.push_back(HeightAt(tiles, (Vec2(x, z) + 0.5f) * cell - Sea::DomainSizeLod2 / 2));
        }

    // Starting at 0 keeps the level of still water inside the range, so the lowest is never above
    // 0.
    float lowest = 0, highest = 0;
    for (const std::vector<float>& cells : heights)
        for (const float height : cells)
            lowest = std::min(lowest, height), highest = std::max(highest, height);
    // One scale serves all frames, so a byte means the same height in each. From -1 m to 1.55 m
    // the step is 2.55 / 255 = 0.01 m, and 0.5 m is stored as 150. The floor of 1e-3 keeps a flat
    // sea from dividing by zero.
    Ocq_FFT_BakeHeightData set{.MinOffsetHeight = lowest,
                               .StepFactor = std::max(highest - lowest, 1e-3f) / 255,
                               .DomainScale = Sea::DomainSizeLod2,
                               .SourceWidth = Sea::HeightCells,
                               .SourceHeight = Sea::HeightCells};
    for (const std::vector<float>& cells : heights) {
        // The reference points into the last frame of the vector and holds until the next one is
        // added.
        Base::Bytes& bytes = set.DataPerFrame.emplace_back().PerHeight;
        for (const float height : cells)
            bytes.push_back(static_cast<std::uint8_t>(
                std::clamp<long>(std::lround((height - lowest) / set.StepFactor), 0, 255)));
    }
    // The inner call fills the heights' name into the water system's own pattern; the outer one
    // puts the folder before it.
    const std::string path =
        fmt::format("{0}/{1}", folder, fmt::format(WaterSystem::HeightConfigFilename, Sea::HeightsName));
    Base::CreateFolders(Base::FolderOf(path));
    // A failed write is reported by the return value. Throwing takes it to main, which then exits
    // with 1 before the shore and the marker.
    if (!set.SerializeToFile(path))
        throw std::runtime_error("The heights could not be written.");
}

} // namespace

int main(int count, char** arguments) try {
    if (count != 2) {
        std::cerr << "usage: bake-sea FOLDER\n";
        return 2;
    }
    // Both modules must be registered before either bake creates its objects.
    RegisterGraphicsModule();
    Ocq::RegisterModule();
    Bake(arguments[1]);
    BakeShore(arguments[1]);
    // Written last, so a run that fails in either bake does not write it.
    Base::WriteAtomically(std::string(arguments[1]) + "/sea.done", std::string_view("baked\n"));
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
