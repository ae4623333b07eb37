/*
 * Computes the textures that all shores share and saves them as gzip files: two flipbooks of a
 * breaking wave, one of displacements and one of normals, and three textures for its spray. The
 * wave is a formula of place and phase, and the spray's paths follow the same crest, so a change
 * to the crest's motion moves both. Write makes the folder, then runs the two writers; their
 * texels pass through WriteTexture to Save, which also serves callers with textures of their own.
 */
#include "ShoreTextures.h"

#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "engine/graphics/GraphicsFiles.h"

#include <numbers>
#include <random>

using namespace Engine;

namespace Sample::ShoreTextures {
namespace {

constexpr int Tile = 20;
// The 14 × 15 frames of 20 × 20 texels make a book of 280 × 300. The books' file names spell out
// these two counts, so they must change together.
constexpr int Columns = 14;
constexpr int Rows = 15;
constexpr Vec3 WaveSize{14, 4.5f, 16};
constexpr int PathFrames = 64;
constexpr int Paths = 256;
constexpr int LookupSide = 64;

// Eases from 0 to 1 between the two bounds and stays flat outside them; halfway it gives 0.25 × 2
// = 0.5. The bounds must differ, since their distance is a divisor.
float Smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// Where along its run the crest stands.
float Crest(float phase) {
    // Runs from -0.15 to 1.05, so the crest enters and leaves beyond the ends of the wave's box.
    return -0.15f + 1.2f * phase;
}

/// The wave's displacement in metres (x across, y up, z along its run) and its foam, at a place inside it and
/// a phase of its run, all from 0 to 1.
Vec4 BreakingWave(float across, float along, float phase) {
    // Rises to 1.8 m by phase 0.45, holds until 0.55 and is gone by 0.95. The wave is flat at both
    // ends of its run, so the loop has no jump.
    const float height = 1.8f * Smooth(0, 0.45f, phase) * (1 - Smooth(0.55f, 0.95f, phase));
    const float ahead = along - Crest(phase);
    const float width = ahead > 0 ? 0.06f : 0.14f; // Steeper in front.
    const float crest = std::exp(-(ahead / width) * (ahead / width));
    // Tapers the wave to nothing at its sides: 1 in the middle, about 0.81 a quarter of the way
    // in.
    const float ends = std::pow(std::sin(std::numbers::pi_v<float> * std::clamp(across, 0.0f, 1.0f)), 0.6f);
    const float breaking = Smooth(0.3f, 0.55f, phase);
    const float y = height * crest * ends;
    // The first term draws water on both sides towards the crest, which sharpens it; the second
    // throws the crest forward as it breaks, by 0.6 × 1.8 = 1.08 m at phase 0.55.
    const float z = (-0.3f * ahead / width + 0.6f * breaking) * crest * height * ends;
    // Zero at 0.08 behind the crest, where the foam's trail is thickest; the second term of the
    // foam whitens the crest itself.
    const float behind = (ahead + 0.08f) / 0.12f;
    const float foam = (Smooth(0.4f, 0.6f, phase) * std::exp(-behind * behind) + 0.5f * breaking * crest) *
                       ends * (1 - Smooth(0.85f, 1, phase));
    return {0, y, z, std::clamp(foam, 0.0f, 1.0f)};
}

Vec3 SurfacePoint(float across, float along, float phase) {
    const Vec4 moved = BreakingWave(across, along, phase);
    return {across * WaveSize.x + moved.x, moved.y, along * WaveSize.z + moved.z};
}

/// Writes `width` × `height` texels, bottom row first, as the half floats that the water reads.
void WriteTexture(const std::string& pathWithoutExtension, int width, int height,
                  const std::vector<Vec4>& texels) {
    const auto texture = Create<Texture>(TextureDescription{width, height, TextureFormat::Rgba32F});
    std::vector<Color> colors;
    for (const Vec4& texel : texels)
        colors.push_back(Color::FromVector(texel));
    texture->SetPixels(colors);
    Save(*texture, pathWithoutExtension, TextureFormat::Rgba16F);
    DestroyNow(texture);
}

void WriteBooks(const std::string& folder) {
    const int width = Tile * Columns;
    const int height = Tile * Rows;
    std::vector<Vec4> displacement(width * height);
    std::vector<Vec4> normals(width * height);
    for (int frame = 0; frame < Columns * Rows; ++frame) {
        // Divided by the frame count, so the last frame is at 209 / 210 and phase 1, where the
        // loop restarts, is not stored twice.
        const float phase = static_cast<float>(frame) / (Columns * Rows);
        for (int j = 0; j < Tile; ++j) {
            for (int i = 0; i < Tile; ++i) {
                // Texel centres run from 0.025 to 0.975, so the sampling step of 0.01 below stays
                // inside the wave.
                const float u = (i + 0.5f) / Tile;
                const float v = (j + 0.5f) / Tile;
                // Frames fill the book row by row. Frame 15 is in column 1 of row 1, so its first
                // texel is 20 × 280 + 20 = 5620.
                const int texel = (frame / Columns * Tile + j) * width + frame % Columns * Tile + i;
                displacement[texel] = BreakingWave(u, v, phase);
                constexpr float Step = 0.01f;
                const Vec3 du = SurfacePoint(u + Step, v, phase) - SurfacePoint(u - Step, v, phase);
                const Vec3 dv = SurfacePoint(u, v + Step, phase) - SurfacePoint(u, v - Step, phase);
                // In this order the cross product points up on flat water; swapped, it would point
                // down. The foam is repeated in w.
                normals[texel] = Vec4(glm::normalize(glm::cross(dv, du)), displacement[texel].w);
            }
        }
    }
    WriteTexture(folder + "/Shoreline_Pos_14x15", width, height, displacement);
    WriteTexture(folder + "/Shoreline_Norm_14x15", width, height, normals);
}

// Each path starts where the crest breaks, rides in behind it, and fades.
void WriteParticles(const std::string& folder) {
    // The seed is fixed, so repeated runs draw the same numbers. An added or removed draw changes
    // all that follow it.
    std::mt19937 random(7);
    const auto between = [&](float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(random);
    };
    std::vector<Vec4> paths(PathFrames * Paths);
    for (int row = 0; row < Paths; ++row) {
        const float start = between(0.42f, 0.75f);
        const float life = between(0.12f, 0.3f);
        const float spray = between(0.05f, 0.45f);
        const float drift = between(-0.6f, 0.6f);
        for (int frame = 0; frame < PathFrames; ++frame) {
            // Time since the path's start, wrapped round the loop. The added 1 keeps it from going
            // negative: frame 0 of a path that starts at 0.75 is 0.25 into it, still alive if its
            // life is 0.3.
            const float since = std::fmod(static_cast<float>(frame) / PathFrames - start + 1, 1.0f);
            // Frames outside the path's life keep their zeros, and w is also 0 at its birth.
            if (since >= life)
                continue;
            const float k = since / life;
            // Begins 0.04 behind the crest and moves at 0.8 of its speed, so it falls further
            // back.
            const float along = Crest(start) - 0.04f + (Crest(start + since) - Crest(start)) * 0.8f;
            const float arc = std::sin(std::numbers::pi_v<float> * k);
            paths[row * PathFrames + frame] = {drift * k, spray * arc, along, std::sqrt(arc)};
        }
    }
    WriteTexture(folder + "/VAT_Position", PathFrames, Paths, paths);

    std::vector<Vec4> lookup(LookupSide * LookupSide);
    // The first value is the centre of a random path's row: a draw of 3.7 gives 3.5 / 256. Off the
    // centre, filtering would mix two paths.
    for (Vec4& entry : lookup)
        entry = {(std::floor(between(0, Paths)) + 0.5f) / Paths, between(0, 0.08f), between(0.6f, 1.4f), 0};
    WriteTexture(folder + "/VAT_RangeLookup", LookupSide, LookupSide, lookup);

    std::vector<Vec4> jitter(LookupSide * LookupSide);
    for (int y = 0; y < LookupSide; ++y)
        for (int x = 0; x < LookupSide; ++x) {
            // Whole multiples of a and b make the pattern meet itself at the edges, so it can
            // repeat without a seam.
            const float a = 2 * std::numbers::pi_v<float> * x / LookupSide;
            const float b = 2 * std::numbers::pi_v<float> * y / LookupSide;
            jitter[y * LookupSide + x] = {0.25f * std::sin(a * 3 + b), 0.12f * std::sin(a * 2 - b * 3),
                                          0.25f * std::cos(a + b * 2), 0};
        }
    WriteTexture(folder + "/BeachWaveParticlesOffset", LookupSide, LookupSide, jitter);
}

} // namespace

void Save(Texture& texture, const std::string& pathWithoutExtension, TextureFormat format) {
    Base::WriteAtomically(pathWithoutExtension + ".gz",
                          Base::GzipCompress(EncodeRawTexture(texture, format)));
}

void Write(const std::string& dataRoot) {
    const std::string folder = dataRoot + "/ShorelineMaps";
    Base::CreateFolders(folder);
    WriteBooks(folder);
    WriteParticles(folder);
}

} // namespace Sample::ShoreTextures
