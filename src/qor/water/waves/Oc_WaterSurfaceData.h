#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Ocq {

/// The answer to a surface query. Water without height data answers ready, with the point that was asked
/// about.
struct Oc_WaterSurfaceData {
    bool IsActualDataReady = false;
    Engine::Vec3 Position;
};

/// The index of the cell under `point`, in a grid over a tile that is centred on the origin and repeats; -1
/// when the numbers name no cell.
inline int TileCellAt(Engine::Vec3 point, float tileSide, int width, int height) {
    const auto along = [&](float coordinate, int cells) {
        const float remainder = std::fmod(tileSide / 2 + coordinate, tileSide);
        const float share = (remainder < 0 ? remainder + tileSide : remainder) / tileSide;
        // A tiny negative remainder rounds up to the whole side.
        return share >= 0 && share <= 1 ? std::min<std::int64_t>(share * cells, cells - std::int64_t{1}) : -1;
    };
    const std::int64_t x = along(point.x, width);
    const std::int64_t z = along(point.z, height);
    return x < 0 || z < 0 ? -1 : static_cast<int>(x + z * width);
}

} // namespace Ocq
