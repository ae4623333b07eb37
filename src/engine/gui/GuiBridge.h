#pragma once

// Shared by the sources of this library only.

#include "engine/core/Handle.h"

struct ImFont;

namespace Engine {

class Texture;

namespace GuiBridge {

/// The font nearest to the size, among those of the same weight when there are any.
ImFont* FontFor(int size, bool bold);
/// Valid for this pass.
void* TextureIdOf(const Handle<Texture>& texture);

/// Run by the layer around each `Drawing` handler.
void BeginHandler();
void EndHandler();

} // namespace GuiBridge
} // namespace Engine
