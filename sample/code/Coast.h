#pragma once

#include "engine/graphics/Mesh.h"

#include <algorithm>
#include <cmath>

/// The coast beside the sample's sea: a sand beach that shelves into the water and dunes behind it, running
/// off ahead and to the right of the camera. The game draws it; the build looks down on it for the depths
/// under the shore and lines the breaking waves up along it, so both read the ground from here.
namespace Sample::Coast {

using Engine::Vec2;
using Engine::Vec3;

/// Across the coast, towards the land, and along it, away from the camera; both level and of length 1.
inline constexpr Vec3 Inland{0.9402f, 0, 0.3406f};
inline constexpr Vec3 Along{-0.3406f, 0, 0.9402f};
/// A point of the straight line that the waterline winds about.
inline constexpr Vec3 Origin{32, 0, 20};
/// The stretch of the line, in metres from `Origin`, over which the ground stands; past its ends it sinks
/// below the sea, so that the land ends in points rather than edges.
inline constexpr float FirstAlong = -260, LastAlong = 700;

inline float Smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// How far the waterline lies inland of the straight line, at a place along it.
inline float Bend(float along) {
    return 9 * std::sin(along / 37) + 3 * std::sin(along / 13 + 1);
}

/// Its slope: metres inland for each metre along.
inline float BendSlope(float along) {
    return 9 / 37.0f * std::cos(along / 37) + 3 / 13.0f * std::cos(along / 13 + 1);
}

/// The ground's height above the sea's level, at a place given by its metres along the straight line and
/// inland of it.
inline float GroundAt(float along, float inland) {
    const float s = inland - Bend(along);
    float height = s < 0 ? -12 * (1 - std::exp(s / 60)) // The seabed shelves at 1 in 5 by the shore.
                         : s / 15 + 5 * Smooth(30, 75, s) +
                               1.6f * Smooth(30, 75, s) * std::sin(along / 19) * std::sin(s / 11 + 0.5f);
    // The ends go under at about 1 in 8, so that they meet the seabed.
    const float beyond = std::max(FirstAlong + 60 - along, along - (LastAlong - 80));
    return height - std::max(beyond, 0.0f) / 8;
}

/// A place in the world as metres along the straight line and inland of it.
inline Vec2 CoastPlace(Vec3 world) {
    const Vec3 offset = world - Origin;
    return {offset.x * Along.x + offset.z * Along.z, offset.x * Inland.x + offset.z * Inland.z};
}

inline Vec3 WorldPlace(float along, float inland) {
    return Origin + Along * along + Inland * inland;
}

/// The land as one mesh in world space, coloured by its height: wet sand, dry sand, then grass on the dunes.
inline Engine::MeshData Mesh() {
    constexpr float FirstInland = -130, LastInland = 220;
    constexpr int Columns = 464, Rows = 140; // Squares of about 2.5 m.
    Engine::MeshData mesh;
    const auto height = [](float along, float inland) { return GroundAt(along, inland); };
    for (int row = 0; row <= Rows; ++row)
        for (int column = 0; column <= Columns; ++column) {
            const float inland = FirstInland + (LastInland - FirstInland) * static_cast<float>(row) / Rows;
            const float along = FirstAlong + (LastAlong - FirstAlong) * static_cast<float>(column) / Columns;
            const float y = height(along, inland);
            mesh.positions.push_back(WorldPlace(along, inland) + Vec3(0, y, 0));
            constexpr float Step = 0.5f;
            const float slopeAlong =
                (height(along + Step, inland) - height(along - Step, inland)) / (2 * Step);
            const float slopeInland =
                (height(along, inland + Step) - height(along, inland - Step)) / (2 * Step);
            mesh.normals.push_back(glm::normalize(Vec3(0, 1, 0) - Along * slopeAlong - Inland * slopeInland));
            const Vec3 wet(0.52f, 0.45f, 0.34f), dry(0.86f, 0.78f, 0.6f), grass(0.42f, 0.5f, 0.27f);
            const Vec3 color =
                glm::mix(glm::mix(wet, dry, Smooth(-0.2f, 0.9f, y)), grass, Smooth(3.2f, 5, y));
            mesh.colors.push_back(Engine::Color(color.r, color.g, color.b));
        }
    // Seen from above, inland is to the right and along is up, so these turn clockwise, facing up.
    const auto at = [](int row, int column) {
        return static_cast<std::uint32_t>(row * (Columns + 1) + column);
    };
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            for (const std::uint32_t index :
                 {at(row, column), at(row, column + 1), at(row + 1, column), at(row + 1, column),
                  at(row, column + 1), at(row + 1, column + 1)})
                mesh.indices.push_back(index);
    return mesh;
}

} // namespace Sample::Coast
