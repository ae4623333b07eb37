#pragma once

#include "engine/core/Math.h"

#include <string>

/// The shore's data, made here as an editing tool would make it: the flip-book of one breaking wave, the
/// paths of its foam, and the files of one water.
namespace ShoreFixtures {

/// The wave's displacement in metres (x across, y up, z along its run) and its foam, at a place inside it and
/// a phase of its run, all from 0 to 1.
Engine::Vec4 BreakingWave(float across, float along, float phase);

/// Writes the five textures that all waters share, below `dataRoot`.
void WriteSharedTextures(const std::string& dataRoot);

/// Writes a gzip raw texture file of `width` × `height` texels, bottom row first.
void WriteTexture(const std::string& pathWithoutExtension, int width, int height, int format,
                  const std::vector<Engine::Vec4>& texels);

} // namespace ShoreFixtures
