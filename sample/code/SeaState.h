#pragma once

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

} // namespace Sample::SeaState
