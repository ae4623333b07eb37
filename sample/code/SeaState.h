#pragma once

#include "engine/core/Math.h"

#include <string_view>

/// The sample's sea, which the build bakes and the game plays. Both read these, so that the crate rides the
/// waves that are drawn.
namespace Sample::SeaState {

inline constexpr float WindSpeed = 6.5f;  // Metres a second; above 5 both wave slots run.
inline constexpr float WindRotation = 35; // Degrees.
inline constexpr float WindTurbulence = 0.6f;
inline constexpr float DomainSizeLod1 = 50; // The sides of the two tiles, in metres.
inline constexpr float DomainSizeLod2 = 100;
inline constexpr int TextureSize = 64;
inline constexpr float FPS = 30;
inline constexpr float LoopDuration = 4;
inline constexpr int Frames = static_cast<int>(FPS * LoopDuration);
inline constexpr int HeightCells = 128; // Along each side of the larger tile.
inline constexpr std::string_view HeightsName = "SampleSea";

/// The water's name for its shore files, and the square that their maps cover, which holds every wave.
inline constexpr std::string_view ShoreGuid = "SampleSea";
inline constexpr int ShoreAreaSize = 256; // Metres, at two texels a metre.
inline constexpr Engine::Vec3 ShoreAreaCenter{-16, 0, 136};

} // namespace Sample::SeaState
