#pragma once

#include "engine/graphics/PropertyId.h"

#include <string_view>

/// What the shoreline's two halves share: the names of its files, the properties that only it sets.
namespace Ocq::Shoreline {

inline constexpr std::string_view Folder = "ShorelineMaps";

// Shared by all waters.
inline constexpr std::string_view WaveDisplacement = "Shoreline_Pos_14x15";
inline constexpr std::string_view WaveNormal = "Shoreline_Norm_14x15";
inline constexpr std::string_view VatPosition = "VAT_Position";
inline constexpr std::string_view VatRangeLookup = "VAT_RangeLookup";
inline constexpr std::string_view VatOffset = "BeachWaveParticlesOffset";

// In each water's own folder.
inline constexpr std::string_view WaveList = "Oc_ShorelineWavesData";
inline constexpr std::string_view WaveMap1 = "Oc_Shoreline1_UV_Angle_Alpha";
inline constexpr std::string_view WaveMap2 = "Oc_Shoreline2_UV_Angle_Alpha";
inline constexpr std::string_view WaveDataMap1 = "Oc_BakedWaves1_TimeOffset_Scale";
inline constexpr std::string_view WaveDataMap2 = "Oc_BakedWaves2_TimeOffset_Scale";
inline constexpr std::string_view DepthData = "Oc_Shoreline_DepthData";
inline constexpr std::string_view DepthMap = "Oc_Shoreline_Depth";

struct Ids {
    Engine::PropertyId depthTexture{"Oc_ShorelineDepthTex"};
    Engine::PropertyId depthOrthoSize{"Oc_ShorelineDepthOrthoSize"};
    Engine::PropertyId depthNearFar{"Oc_ShorelineDepth_Near_Far_Dist"};
    Engine::PropertyId waveDisplacement{"Oc_ShorelineWaveDisplacement"};
    Engine::PropertyId waveNormal{"Oc_ShorelineWaveNormal"};
    // What the shaders read of the four maps and the two books, packed.
    Engine::PropertyId waveMaps{"Oc_ShorelineWaveMaps"};
    Engine::PropertyId waveMapsNearest{"Oc_ShorelineWaveMapsNearest"};
    Engine::PropertyId waveBooks{"Oc_ShorelineWaveBooks"};
    Engine::PropertyId mapSize{"Oc_WavesMapSize"};
    Engine::PropertyId areaPosition{"Oc_ShorelineAreaPos"};
    Engine::PropertyId areaSize{"Oc_ShorelineAreaSize"};
    Engine::PropertyId vatPosition{"Oc_VAT_Position"};
    Engine::PropertyId vatRangeLookup{"Oc_VAT_RangeLookup"};
    Engine::PropertyId vatOffset{"Oc_VAT_Offset"};
    Engine::PropertyId waveTimeOffset{"Oc_WaveTimeOffset"};
    Engine::PropertyId sizeAdditiveScale{"Oc_SizeAdditiveScale"};
};

inline const Ids& GetIds() {
    static const Ids ids;
    return ids;
}

/// A size over the one that the foam was made for; a file that gives no such size gets none of its own.
inline float SizeRatio(float size, float defaultSize) {
    return defaultSize != 0 ? size / defaultSize : 0;
}

} // namespace Ocq::Shoreline
