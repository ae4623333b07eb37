#pragma once

#include "engine/graphics/Gpu.h"

#include <GLES3/gl31.h>

#include <string>

struct SDL_Window;

/// The OpenGL ES context. Nothing outside this library includes the headers of this folder.
namespace Engine::Gl {

/// Opens the device without a window, unless it is open. Throws `NotSupportedError` when there is no driver.
void EnsureOpen();

/// Opens the device on a window of the screen's size. Null when there is no display.
SDL_Window* OpenWindow(const std::string& title);

/// Null when the device is closed or has no window.
SDL_Window* ShownWindow();

void Close();

/// Whether the open device takes a texture's anisotropy, which core OpenGL ES 3.1 lacks.
bool FiltersAnisotropically();

void LogErrors();
Gpu::Statistics& Statistics();

} // namespace Engine::Gl
