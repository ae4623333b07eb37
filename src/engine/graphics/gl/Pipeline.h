#pragma once

#include "engine/graphics/Draw.h"
#include "engine/graphics/gl/Device.h"

/// Turns the active targets and a material's pass into the driver's state.
namespace Engine::Gl {

/// Unit 0 is for binding a texture in order to change it, which must not disturb those that a draw samples.
inline constexpr GLint FirstSamplerUnit = 1;

/// Null stands for the screen.
void BindForDrawing(const DrawTargets& targets);
void BindForReading(RenderTarget& target);

/// Gets ready to draw into the active targets. False when the material has nothing to draw with.
bool BeginPass(const Material& material, int pass, const PropertyBlock* overrides);

/// Fills a lone target of full floats that kernels write, which a phone cannot draw into. False for other
/// targets.
bool ClearWithKernel(const DrawTargets& targets, Color color);

/// Draws the one triangle of FullScreen.glsl.
void SubmitFullScreen();

/// Copies colours or depths between targets of one size and format, without a shader.
void Transfer(RenderTarget& source, const Handle<RenderTarget>& destination);

/// The material of a shader that ships with the engine. Throws when it is missing.
Material& EngineMaterial(const char* shaderName);

/// The same for a compute shader, by its built-in name.
ComputeShader& EngineKernels(const char* name);

} // namespace Engine::Gl
