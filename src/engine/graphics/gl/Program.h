#pragma once

#include "engine/graphics/gl/Device.h"
#include "engine/graphics/gl/ShaderSource.h"

namespace Engine::Gl {

/// One compiled variant of a pass.
class Program {
public:
    /// Blocks in the order in which they are asked for a value. Any may be null.
    using Blocks = std::span<const PropertyBlock* const>;

    /// Bit n of `keywords` switches on the source's keyword n. Throws `InvalidDataError` with the compiler's
    /// log.
    Program(const std::string& name, const ShaderSource& source, const Pass& pass, std::uint32_t keywords);

    bool IsLost() const { return !m_Gpu; }

    /// The driver's name of the linked program, for asking it what the program uses.
    GLuint GpuName() const { return m_Gpu.Name(); }

    /// Makes the program current and gives every uniform its value.
    void Use(Blocks blocks);

private:
    struct Uniform {
        PropertyId id;
        GLenum type;
        GLint location;
        GLint count;
        GLint unit = 0; // Of a sampler, an image or a storage block.
        Vec4 fallback;
        Handle<Texture> plainTexture;
    };

    void ListUniforms(const ShaderSource& source);
    void ListStorageBlocks();
    static void Set(Uniform& uniform, const PropertyBlock::Value* value);
    static void SetNumbers(const Uniform& uniform, const PropertyBlock::Value* value);
    static void SetSampler(Uniform& uniform, const PropertyBlock::Value* value);
    static void SetImage(const Uniform& uniform, const PropertyBlock::Value* value);

    GpuObject m_Gpu{GpuObject::Kind::Program};
    std::vector<Uniform> m_Uniforms;
};

} // namespace Engine::Gl
