/*
 * Builds the text of a shader stage by stage, compiles and links it, then asks the driver which
 * uniforms and storage blocks the linked program really uses. The list made from those answers
 * drives each later use: every entry is looked up in the caller's property blocks, and its GL type
 * decides which setter passes the value on. Units for samplers, images and storage blocks are
 * settled once, during listing, so that a use only has to bind to them. What no block supplies is
 * replaced by a fallback or, for images, refused with an exception.
 */
#include "engine/graphics/gl/Program.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/gl/Pipeline.h"
#include "engine/graphics/gl/TexelLayout.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace Engine::Gl {
namespace {

constexpr std::string_view Precisions =
    "precision highp float; precision highp int; precision highp sampler2D;"
    "precision highp samplerCube; precision highp image2D;\n";

using Text = std::array<char, 4096>;

// A sampler of another type is not recognised here, so it ends in SetNumbers, which throws for it.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW;
}

std::string StageText(const ShaderSource& source, const Pass& pass, std::uint32_t keywords, GLenum stage) {
    // GLSL wants the version first and extensions before any other code, so the precisions come
    // third. The defines must precede the shared text and the pass, which test them.
    std::string text = "#version 310 es\n" + source.extensions + std::string(Precisions) + pass.defines;
    // Bit i stands for keyword i: a value of 5 defines the keywords 0 and 2.
    for (std::size_t i = 0; i < source.keywords.size(); ++i)
        if (keywords >> i & 1)
            text += "#define " + source.keywords[i].Name() + " 1\n";
    // A compute stage gets neither define. The other two see the same code, where VARYING turns
    // one declaration into an output or an input.
    if (stage == GL_VERTEX_SHADER)
        text += "#define VERTEX 1\n#define VARYING out\n";
    else if (stage == GL_FRAGMENT_SHADER)
        text += "#define FRAGMENT 1\n#define VARYING in\n";
    return text + source.shared + pass.code;
}

/// Returns the compiler's complaints, if it fails.
std::string Attach(GLuint program, GLenum stage, const std::string& text) {
    const GLuint shader = glCreateShader(stage);
    const char* start = text.c_str();
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    GLint isCompiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    // Filled with zeros, so a stage that compiles returns an empty string. A longer log is cut to
    // fit.
    Text log{};
    if (!isCompiled)
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    glAttachShader(program, shader);
    // This only marks the shader for deletion. It lives on as long as it is attached to the
    // program.
    glDeleteShader(shader);
    return log.data();
}

template <class T>
Handle<T> HandleIn(const PropertyBlock::Value* value) {
    // A null value and a value of another type both come out as a null handle, because get_if
    // answers null for either.
    const auto* handle = std::get_if<Handle<T>>(value);
    return handle ? *handle : nullptr;
}

Handle<Texture> MakePlainTexture(TextureShape shape, Vec4 color) {
    const auto texture = Create<Texture>(TextureDescription{1, 1, TextureFormat::Rgba16F, shape});
    // Six pixels, because a cube map of size 1 has one on each of its six faces.
    texture->SetPixels(std::vector(6, Color::FromVector(color)));
    return texture;
}

/// One for each shape and colour, shared by all programs.
Handle<Texture> PlainTexture(TextureShape shape, Vec4 color) {
    using Key = std::tuple<TextureShape, float, float, float, float>;
    static Base::Immortal<std::map<Key, Handle<Texture>>> textures;
    // A new key starts with a null handle, which is filled at once. If that throws, the handle
    // stays null and the next call tries again.
    Handle<Texture>& texture = (*textures)[{shape, color.r, color.g, color.b, color.a}];
    if (!texture)
        texture = MakePlainTexture(shape, color);
    return texture;
}

} // namespace

Program::Program(const std::string& name, const ShaderSource& source, const Pass& pass,
                 std::uint32_t keywords) {
    std::string complaints;
    // A kernel passes this test for the compute stage alone, another pass for the vertex and
    // fragment stages.
    for (GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER})
        if ((stage == GL_COMPUTE_SHADER) == pass.isKernel)
            complaints += Attach(m_Gpu.Name(), stage, StageText(source, pass, keywords, stage));
    // A stage that failed to compile makes the link fail too, so one check afterwards covers both
    // and the exception can carry all the logs together.
    glLinkProgram(m_Gpu.Name());

    GLint isLinked = 0;
    glGetProgramiv(m_Gpu.Name(), GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        Text log{};
        glGetProgramInfoLog(m_Gpu.Name(), log.size(), nullptr, log.data());
        throw Base::InvalidDataError(fmt::format("{} of the shader {} does not compile:\n{}{}", pass.name,
                                                 name, complaints, log.data()));
    }
    ListUniforms(source);
    ListStorageBlocks();
}

void Program::ListUniforms(const ShaderSource& source) {
    GLint count = 0;
    glGetProgramiv(m_Gpu.Name(), GL_ACTIVE_UNIFORMS, &count);
    GLint nextUnit = FirstSamplerUnit;
    for (GLint i = 0; i < count; ++i) {
        Uniform uniform{};
        Text text{};
        glGetActiveUniform(m_Gpu.Name(), i, text.size(), nullptr, &uniform.count, &uniform.type, text.data());
        uniform.location = glGetUniformLocation(m_Gpu.Name(), text.data());

        std::string name = text.data();
        // The driver reports an array by its first element: "weights[0]" has to become "weights"
        // to match a property.
        if (name.ends_with("[0]"))
            name.resize(name.size() - 3);
        const auto property = source.properties.find(name);
        uniform.id = property == source.properties.end() ? name : property->second;
        uniform.fallback = source.defaults.GetVector(uniform.id);

        // Samplers take the units 1, 2, 3 and so on in the order of listing. The program remembers
        // them, so this needs no repeating. OpenGL ES does not let an image's unit be set that
        // way; it is fixed in the shader's layout and can only be read back.
        if (IsSampler(uniform.type))
            glProgramUniform1i(m_Gpu.Name(), uniform.location, uniform.unit = nextUnit++);
        else if (uniform.type == GL_IMAGE_2D)
            glGetUniformiv(m_Gpu.Name(), uniform.location, &uniform.unit);
        m_Uniforms.push_back(std::move(uniform));
    }
}

void Program::ListStorageBlocks() {
    GLint count = 0;
    glGetProgramInterfaceiv(m_Gpu.Name(), GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        Text name{};
        glGetProgramResourceName(m_Gpu.Name(), GL_SHADER_STORAGE_BLOCK, i, name.size(), nullptr, name.data());
        // A block goes by its own name, without the renaming that uniforms get from the source's
        // properties.
        Uniform block{name.data(), GL_SHADER_STORAGE_BLOCK};
        const GLenum binding = GL_BUFFER_BINDING;
        glGetProgramResourceiv(m_Gpu.Name(), GL_SHADER_STORAGE_BLOCK, i, 1, &binding, 1, nullptr,
                               &block.unit);
        m_Uniforms.push_back(std::move(block));
    }
}

void Program::Use(Blocks blocks) {
    // The glUniform calls in the setters act on the current program, so this has to come first.
    glUseProgram(m_Gpu.Name());
    for (Uniform& uniform : m_Uniforms) {
        const PropertyBlock::Value* value = nullptr;
        // The first block that has the property wins, and later ones are not asked. When none has
        // it, the setter receives null.
        for (const PropertyBlock* block : blocks)
            if (block && !value)
                value = block->Find(uniform.id);
        Set(uniform, value);
    }
    // SetSampler leaves the unit of its sampler active. Without this, the next texture bound in
    // order to change it would replace one that the draw samples.
    glActiveTexture(GL_TEXTURE0);
}

void Program::Set(Uniform& uniform, const PropertyBlock::Value* value) {
    if (IsSampler(uniform.type)) {
        SetSampler(uniform, value);
    } else if (uniform.type == GL_IMAGE_2D) {
        SetImage(uniform, value);
    } else if (uniform.type == GL_SHADER_STORAGE_BLOCK) {
        const Handle<ComputeBuffer> buffer = HandleIn<ComputeBuffer>(value);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, uniform.unit,
                         Base::Require(buffer, uniform.id.Name()).GpuName());
    } else if (uniform.type == GL_FLOAT_MAT4) {
        const auto* matrix = std::get_if<PropertyBlock::BoxedMatrix>(value);
        // A missing matrix becomes all zeros instead of keeping what an earlier material set.
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, glm::value_ptr(matrix ? **matrix : Mat4(0)));
    } else if (const auto* floats = std::get_if<std::vector<float>>(value);
               floats && uniform.type == GL_FLOAT) {
        // The driver rejects a count above 1 for a uniform that is no array, so the list is cut to
        // the uniform's length.
        glUniform1fv(uniform.location, std::min(uniform.count, static_cast<GLint>(floats->size())),
                     floats->data());
    } else {
        SetNumbers(uniform, value);
    }
}

void Program::SetNumbers(const Uniform& uniform, const PropertyBlock::Value* value) {
    const auto* whole = std::get_if<std::int32_t>(value);
    const auto* given = std::get_if<Vec4>(value);
    // A whole number fills x alone: 3 reaches a vec4 as (3, 0, 0, 0).
    const Vec4 v = whole ? Vec4(*whole, 0, 0, 0) : given ? *given : uniform.fallback;
    // clang-format off
    switch (uniform.type) {
    // The integer is passed directly, since a float would turn 16777217 into 16777216. A float is
    // rounded, so 2.6 arrives as 3.
    case GL_INT: glUniform1i(uniform.location, whole ? *whole : static_cast<GLint>(std::lround(v.x))); break;
    case GL_BOOL:
    case GL_FLOAT: glUniform1f(uniform.location, v.x); break;
    case GL_FLOAT_VEC2: glUniform2f(uniform.location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(uniform.location, v.x, v.y, v.z); break;
    case GL_FLOAT_VEC4: glUniform4f(uniform.location, v.x, v.y, v.z, v.w); break;
    default: throw Base::NotSupportedError("No property fits the type of the uniform " + uniform.id.Name() + ".");
    }
    // clang-format on
}

void Program::SetSampler(Uniform& uniform, const PropertyBlock::Value* value) {
    const TextureShape shape = uniform.type == GL_SAMPLER_CUBE ? TextureShape::Cube : TextureShape::Flat;
    Handle<Texture> texture = HandleIn<Texture>(value);
    // A texture of the wrong shape is treated like a missing one, as a cube sampler cannot read a
    // flat texture or the reverse. The plain texture is kept in the uniform, which saves the
    // search in the shared map next time.
    if (!texture || texture->Description().shape != shape) {
        if (!uniform.plainTexture)
            uniform.plainTexture = PlainTexture(shape, uniform.fallback);
        texture = uniform.plainTexture;
    }
    // Binding acts on the active unit, so the unit must be chosen first.
    glActiveTexture(GL_TEXTURE0 + uniform.unit);
    texture->Bind();
}

void Program::SetImage(const Uniform& uniform, const PropertyBlock::Value* value) {
    const Handle<RenderTarget> target = HandleIn<Texture>(value).As<RenderTarget>();
    if (!target || !target->Description().allowsRandomWrite)
        throw Base::InvalidOperationError(uniform.id.Name() +
                                          " needs a render target that allows random writes.");
    // Other formats need extensions that many phones lack.
    if (const TextureFormat format = target->Format();
        format != TextureFormat::Rgba32F && format != TextureFormat::Rgba16F &&
        format != TextureFormat::R32F && format != TextureFormat::Rgba8)
        throw Base::NotSupportedError(uniform.id.Name() +
                                      " needs a format that OpenGL ES 3.1 writes as an image.");
    // A sampler handled just before may have left its unit active, and a texture bound while the
    // target is prepared must not land there.
    glActiveTexture(GL_TEXTURE0);
    glBindImageTexture(uniform.unit, target->BindForWriting(), 0, GL_FALSE, 0, GL_READ_WRITE,
                       TexelLayout::Of(target->Format()).storage);
}

} // namespace Engine::Gl
