#pragma once

#include "engine/graphics/Shader.h"

#include <map>

namespace Engine::Gl {

enum class Blend { Off, Alpha, Premultiplied, Add };
enum class Cull { Back, Front, Off };
enum class DepthUse { Write, Test, Off };

/// A pass of a shader, or a kernel of a compute shader.
struct Pass {
    std::string name;
    std::string defines;
    std::string code;
    bool isKernel = false;
    Blend blend = Blend::Off;
    Cull cull = Cull::Back;
    DepthUse depth = DepthUse::Write;
};

/// A shader's text, with its includes put in and its directives taken out.
struct ShaderSource {
    std::string extensions;
    std::string shared; ///< What stands before the first pass.
    std::vector<Pass> passes;
    std::vector<PropertyId> keywords;
    PropertyBlock defaults;                        ///< For a sampler, the colour of a plain texture.
    std::map<std::string, std::string> properties; ///< By uniform, for names that GLSL does not allow.
    int queue = RenderQueue::Opaque;

    static ShaderSource Parse(std::string_view text);

    std::optional<int> FindPass(std::string_view name) const;
};

} // namespace Engine::Gl
