#pragma once

#include <string_view>

/// The water's fixed tuning values, and the names of its data folders and files.
namespace Ocq::Ocq_Settings {

namespace Water {
inline constexpr int WaterLayer = 4;
inline constexpr float UpdatePositionEveryMeters = 5;
inline constexpr float MeshChunkSize = 40;
inline constexpr int SplineRiverMaxVertexCount = 25;
} // namespace Water

namespace DataPaths {
inline constexpr std::string_view FlowmapFolder = "FlowMaps";
inline constexpr std::string_view FlowmapTexture = "FlowMapTexture";
inline constexpr std::string_view FlowmapData = "FlowMapData";
inline constexpr std::string_view SplineFolder = "Splines";
inline constexpr std::string_view SplineData = "SplineData";
} // namespace DataPaths

namespace Shoreline {
inline constexpr int ShadowParticlesDivider = 4;
}

namespace Reflection {
inline constexpr float MaxSunStrength = 3;
}

} // namespace Ocq::Ocq_Settings
