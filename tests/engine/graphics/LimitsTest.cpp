/*
 * Links the passes of the built-in shaders once for each combination of keywords and compares what
 * the linked programs use with fixed limits. The counts come from the driver through program
 * interface queries, except the shared memory of kernels, which is worked out from the shader
 * text. The later tests hold extensions back from Mesa through its environment variable before the
 * device opens, then check the refusal message or that no GL error is raised. The last one follows
 * a 32-bit float target through kernel writes, clears and read-backs, and checks which uses of
 * such formats are refused.
 */
#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/Device.h"
#include "engine/graphics/gl/Program.h"
#include "support/GraphicsTest.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

// Every program that the built-in shaders can link, in every combination of their keywords, must keep within
// what OpenGL ES 3.1 promises of any GPU: the driver here gives far more than a phone's.

namespace Testing {
namespace {

namespace fs = std::filesystem;
using namespace Engine;

// Samplers are counted by array element and separately for each stage, so a texture read in both
// the vertex and the fragment shader counts once against each stage's limit.
constexpr int MaxSamplersPerStage = 16;
constexpr int MaxImagesInCompute = 4;
// This bounds the product of the three local sizes, not each size: 8 x 8 x 2 = 128 just fits, 8 x
// 8 x 4 = 256 does not.
constexpr int MaxInvocations = 128;
constexpr int MaxSharedBytes = 16384;
constexpr int MaxColorOutputs = 4;
constexpr int MaxBlocksPerStage = 12;        // Uniform blocks.
constexpr int MaxStorageBlocksInCompute = 4; // And none needed elsewhere.

// UseOf counts a uniform only if this function or IsImage knows its type. A shader that starts to
// use another sampler type needs it added here, or its units go uncounted and the limit check
// passes without them.
bool IsSampler(GLenum type) {
    switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_SAMPLER_CUBE_SHADOW:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_3D:
    case GL_INT_SAMPLER_CUBE:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_3D:
    case GL_UNSIGNED_INT_SAMPLER_CUBE:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY: return true;
    default: return false;
    }
}

bool IsImage(GLenum type) {
    switch (type) {
    case GL_IMAGE_2D:
    case GL_IMAGE_3D:
    case GL_IMAGE_CUBE:
    case GL_IMAGE_2D_ARRAY:
    case GL_INT_IMAGE_2D:
    case GL_INT_IMAGE_3D:
    case GL_INT_IMAGE_CUBE:
    case GL_INT_IMAGE_2D_ARRAY:
    case GL_UNSIGNED_INT_IMAGE_2D:
    case GL_UNSIGNED_INT_IMAGE_3D:
    case GL_UNSIGNED_INT_IMAGE_CUBE:
    case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: return true;
    default: return false;
    }
}

struct StageUse {
    int samplers = 0;
    int images = 0;
    int blocks = 0;
    int storageBlocks = 0;
};

// The order is shared with StageNames and with the array that UseOf returns. The test takes index
// 2 to be compute when it chooses the image and storage block limits, so these must be reordered
// together or not at all.
constexpr std::array<GLenum, 3> Stages{GL_REFERENCED_BY_VERTEX_SHADER, GL_REFERENCED_BY_FRAGMENT_SHADER,
                                       GL_REFERENCED_BY_COMPUTE_SHADER};
constexpr std::array<std::string_view, 3> StageNames{"vertex", "fragment", "compute"};

/// What each stage of a linked program uses, as the driver reports it.
std::array<StageUse, 3> UseOf(GLuint program) {
    std::array<StageUse, 3> use{};
    // Walks the active resources of one interface and calls add once for each stage that refers to
    // the resource. A uniform block read by both vertex and fragment shaders is therefore counted
    // in both.
    const auto count = [&](GLenum interface, auto add) {
        GLint resources = 0;
        glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &resources);
        for (GLint i = 0; i < resources; ++i)
            for (std::size_t stage = 0; stage < Stages.size(); ++stage) {
                GLint isUsed = 0;
                glGetProgramResourceiv(program, interface, i, 1, &Stages[stage], 1, nullptr, &isUsed);
                if (isUsed)
                    add(use[stage], i);
            }
    };
    // The uniform interface also lists plain values and members of uniform blocks. These have
    // neither a sampler nor an image type, so they fall through both branches.
    count(GL_UNIFORM, [&](StageUse& stage, GLint i) {
        const std::array<GLenum, 2> properties{GL_TYPE, GL_ARRAY_SIZE};
        std::array<GLint, 2> values{};
        glGetProgramResourceiv(program, GL_UNIFORM, i, 2, properties.data(), 2, nullptr, values.data());
        const auto type = static_cast<GLenum>(values[0]);
        // The array size is added rather than one, because each element takes a texture unit: an
        // array of four sampler2D counts as 4, and a single sampler reports a size of 1.
        if (IsSampler(type))
            stage.samplers += values[1];
        else if (IsImage(type))
            stage.images += values[1];
    });
    // The elements of an array of blocks are listed as separate resources, so counting entries is
    // enough here, without the array size that uniforms need.
    count(GL_UNIFORM_BLOCK, [](StageUse& stage, GLint) { ++stage.blocks; });
    count(GL_SHADER_STORAGE_BLOCK, [](StageUse& stage, GLint) { ++stage.storageBlocks; });
    return use;
}

// Gives the highest location in use plus one, not the number of outputs, since a gap still needs
// the later slot to exist: outputs at locations 0 and 2 give 3. A program with no outputs gives 0.
int ColorOutputs(GLuint program) {
    GLint outputs = 0;
    glGetProgramInterfaceiv(program, GL_PROGRAM_OUTPUT, GL_ACTIVE_RESOURCES, &outputs);
    int highest = 0;
    for (GLint i = 0; i < outputs; ++i) {
        const GLenum property = GL_LOCATION;
        GLint location = 0;
        glGetProgramResourceiv(program, GL_PROGRAM_OUTPUT, i, 1, &property, 1, nullptr, &location);
        // Built-in outputs such as gl_FragDepth report location -1. Raising that to 0 makes them
        // count as one slot, which cannot push a program over the limit.
        highest = std::max(highest, std::max(location, 0) + 1);
    }
    return highest;
}

/// The bytes of the kernel's shared variables, from their declarations: the driver does not tell. Sizes are
/// integers, names of integer constants or of the pass's defines, and shifts, products or quotients of those.
/// Each element is counted as a whole number of vec4s where it is wider than a float, as the tightest drivers
/// lay them out.
int SharedBytes(const Gl::ShaderSource& source, const Gl::Pass& pass) {
    // Line comments go first, so that a declaration that is commented out adds neither a constant
    // nor any bytes. The code common to the file comes before the pass's own, which keeps its
    // constants ahead of those that build on them.
    const std::string text = std::regex_replace(source.shared + pass.code, std::regex("//[^\n]*"), "");
    std::map<std::string, long> names;
    // Takes only defines whose value starts with digits. Another define stays unknown, and a size
    // that uses it ends in the exception below.
    const std::regex define(R"(#define (\w+) (\d+))");
    for (std::sregex_iterator it(pass.defines.begin(), pass.defines.end(), define), end; it != end; ++it)
        names[(*it)[1]] = std::stol((*it)[2]);
    const auto value = [&](const std::string& term) -> long {
        if (std::isdigit(static_cast<unsigned char>(term[0])))
            return std::stol(term);
        // An unknown name throws instead of counting as zero, which would let a kernel that is too
        // large pass unnoticed.
        if (!names.contains(term))
            throw std::runtime_error("Cannot tell the size " + term + " in " + pass.name + ".");
        return names.at(term);
    };
    // Left to right, as far as the shaders need.
    const auto evaluate = [&](const std::string& expression) {
        // The operator is optional because the first term has none and simply becomes the result.
        // With TILE = 16, "TILE * TILE / 4" goes 16, 256, 64. Operators apply in written order,
        // without precedence.
        static const std::regex term(R"(\s*(<<|\*|/)?\s*(\w+))");
        long result = 0;
        for (std::sregex_iterator it(expression.begin(), expression.end(), term), end; it != end; ++it) {
            const long next = value((*it)[2]);
            const std::string operation = (*it)[1];
            result = operation == "<<"  ? result << next
                     : operation == "*" ? result * next
                     : operation == "/" ? result / next
                                        : next;
        }
        return result;
    };
    // Constants are evaluated in the order of the text, so one may use those declared before it.
    // This matches each "const int", even one local to a function that no shared variable uses,
    // and throws if its value names something unknown.
    const std::regex constant(R"(const\s+int\s+(\w+)\s*=\s*([^;]+);)");
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
        names[(*it)[1]] = evaluate((*it)[2]);

    // A vec3 takes the 16 bytes of a vec4, and a mat4 is four such columns. A type that is not
    // listed stops the test with an exception, so a kernel that shares a new type needs an entry
    // here.
    static const std::map<std::string, int> elementBytes{{"float", 4}, {"int", 4},    {"uint", 4},
                                                         {"vec2", 8},  {"ivec2", 8},  {"vec3", 16},
                                                         {"vec4", 16}, {"ivec4", 16}, {"mat4", 64}};
    long bytes = 0;
    // Matches a declaration of one variable with at most one array size. "shared vec3 points[64];"
    // adds 16 * 64 = 1024 bytes, and "shared uint total;" adds 4, as an unmatched size counts as
    // one element.
    const std::regex shared(R"(\bshared\s+(\w+)\s+\w+\s*(?:\[([^\]]+)\])?\s*;)");
    for (std::sregex_iterator it(text.begin(), text.end(), shared), end; it != end; ++it) {
        const auto element = elementBytes.find((*it)[1]);
        if (element == elementBytes.end())
            throw std::runtime_error("Cannot tell the size of a " + std::string((*it)[1]) + ".");
        bytes += element->second * ((*it)[2].matched ? evaluate((*it)[2]) : 1);
    }
    return static_cast<int>(bytes);
}

std::vector<fs::path> BuiltInShaderFiles() {
    // One shader that is known to exist locates the assets: going up from the file to its folder
    // and once more gives the root to search. If it is not found, value() throws and the test
    // fails.
    const fs::path assets =
        fs::path(BuiltInResources::FindFile("shaders/Lit.shader").value()).parent_path().parent_path();
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets))
        if (entry.path().extension() == ".shader" || entry.path().extension() == ".compute")
            files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes runs repeatable and their failures
    // easy to compare.
    std::ranges::sort(files);
    return files;
}

class LimitsTest : public GraphicsTest {};

TEST_F(LimitsTest, EveryVariantOfEveryBuiltInShaderKeepsWithinTheLeastThatAPhoneOffers) {
    const std::vector<fs::path> files = BuiltInShaderFiles();
    // Guards against a search that finds too little: with no files, the loops below would check
    // nothing and still pass.
    ASSERT_GE(files.size(), 20u);
    int programs = 0;
    for (const fs::path& file : files) {
        std::ifstream stream(file);
        std::stringstream text;
        text << stream.rdbuf();
        const Gl::ShaderSource source = Gl::ShaderSource::Parse(text.str());
        for (const Gl::Pass& pass : source.passes) {
            // The text is not preprocessed, so shared variables declared under different keywords
            // all add up. The sum does not depend on the combination, and working it out once per
            // pass is enough.
            const int sharedBytes = pass.isKernel ? SharedBytes(source, pass) : 0;
            // Each bit of the mask stands for one keyword. Three keywords give the masks 0 to 7,
            // so eight programs; a shader without keywords still gets one, with mask 0.
            for (std::uint32_t keywords = 0; keywords < 1u << source.keywords.size(); ++keywords) {
                const std::string name =
                    fmt::format("{} {} keywords {:#x}", file.filename().string(), pass.name, keywords);
                SCOPED_TRACE(name);
                const Gl::Program program(name, source, pass, keywords);
                ++programs;
                const std::array<StageUse, 3> use = UseOf(program.GpuName());
                for (std::size_t stage = 0; stage < use.size(); ++stage) {
                    SCOPED_TRACE(StageNames[stage]);
                    EXPECT_LE(use[stage].samplers, MaxSamplersPerStage);
                    // OpenGL ES 3.1 lets a GPU offer no image uniforms and no storage blocks to
                    // vertex and fragment shaders, hence the limit of 0 outside compute here and
                    // below.
                    EXPECT_LE(use[stage].images, stage == 2 ? MaxImagesInCompute : 0);
                    EXPECT_LE(use[stage].blocks, MaxBlocksPerStage);
                    EXPECT_LE(use[stage].storageBlocks, stage == 2 ? MaxStorageBlocksInCompute : 0);
                }
                if (pass.isKernel) {
                    std::array<GLint, 3> group{};
                    glGetProgramiv(program.GpuName(), GL_COMPUTE_WORK_GROUP_SIZE, group.data());
                    EXPECT_LE(group[0] * group[1] * group[2], MaxInvocations);
                    EXPECT_LE(sharedBytes, MaxSharedBytes);
                } else {
                    EXPECT_LE(ColorOutputs(program.GpuName()), MaxColorOutputs);
                }
            }
        }
    }
    // The second guard against an empty check: it fails if passes or keywords stop being found
    // although the files are still there.
    EXPECT_GT(programs, 300);
}

/// Opens the device with the extensions named taken away as well; Mesa leaves them out of this process's
/// contexts.
void OpenWithout(const std::string& extensions) {
    const char* given = std::getenv("MESA_EXTENSION_OVERRIDE");
    // Appends to a value that the environment already holds, so restrictions given to the whole
    // test run stay in force. The variable must be set before the device opens, since later
    // changes have no effect.
    setenv("MESA_EXTENSION_OVERRIDE", (std::string(given ? given : "") + " " + extensions).c_str(), 1);
    Gl::EnsureOpen();
}

// Mesa reads its override once in a process, so each of these runs alone.
void ExpectRefusedFor(const std::string& removed, const std::string& named) {
    try {
        OpenWithout(removed);
        // Reached only if no exception came. An exception of another type passes the catch below
        // and fails the test too.
        ADD_FAILURE() << "The device opened.";
    } catch (const Base::NotSupportedError& error) {
        EXPECT_EQ(error.Message(),
                  "The GPU lacks OpenGL ES extensions that the renderer needs: " + named + ".");
    }
}

TEST_F(LimitsTest, AGpuWithoutAnExtensionThatTheRendererNeedsIsRefusedByItsName) {
    ExpectRefusedFor("-GL_OES_texture_float_linear", "GL_OES_texture_float_linear");
}

TEST_F(LimitsTest, AGpuThatDrawsIntoNoHalfFloatsIsRefusedWithBothExtensionsThatWouldDo) {
    // Either extension is enough for the renderer, so both have to be removed; the message names
    // them as alternatives.
    ExpectRefusedFor("-GL_EXT_color_buffer_half_float -GL_EXT_color_buffer_float",
                     "GL_EXT_color_buffer_half_float or GL_EXT_color_buffer_float");
}

TEST_F(LimitsTest, AnisotropyIsAskedForOnlyOfAGpuThatFiltersSo) {
    // Core OpenGL ES 3.1 has no anisotropic filtering: asking for it there is an error of the driver's.
    OpenWithout("-GL_EXT_texture_filter_anisotropic");
    // glGetError hands out one recorded error at a time. Emptying it first means that the check at
    // the end sees only what the two binds caused.
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto texture = Create<Texture>(4, 4);
    // Binds with anisotropy on and then off again, as either change could send the parameter to
    // the driver. An error stays recorded until it is read, so one check covers both.
    texture->sampling.anisotropy = 8;
    texture->Bind();
    texture->sampling.anisotropy = 1;
    texture->Bind();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LimitsTest, FullFloatsAreWrittenAndClearedByKernelsAndReadBackButNeverDrawnInto) {
    const auto target = Create<RenderTarget>(TextureDescription{
        .width = 3, .height = 2, .format = TextureFormat::Rgba32F, .allowsRandomWrite = true});
    const auto kernels = Create<ComputeShader>(R"(
#pragma kernel Fill
layout(local_size_x = 1) in;
layout(rgba32f, binding = 0) writeonly uniform image2D result;
void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    imageStore(result, texel, vec4(texel, 1e-7 * float(texel.x + 1), -3.5e6));
})");
    kernels->KernelValues(0).SetTexture("result", target);
    // The local size is 1, so 3 x 2 groups run the kernel once for each texel of the target.
    kernels->Dispatch(0, {3, 2, 1});
    const std::vector<Color> pixels = target->ReadPixels();
    ASSERT_EQ(pixels.size(), 6u);
    // The expected values need full floats: -3.5e6 is far beyond 65504, the largest half float,
    // and 1e-7 would be rounded. Texel (2, 1) is at index 1 * 3 + 2 = 5 and holds (2, 1, 3e-7,
    // -3.5e6).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels[y * 3 + x].ToVector(), Vec4(x, y, 1e-7f * float(x + 1), -3.5e6f)) << x << y;

    {
        const Draw::TargetScope scope({target});
        // A negative value and one far above 1 show that clearing neither clamps nor narrows the
        // colour.
        Draw::Clear(Color{0.25f, -2, 1e9f, 1});
    }
    EXPECT_EQ(target->ReadPixels(), std::vector(6, Color{0.25f, -2, 1e9f, 1}));
    // Both targets are 3 x 2, so the refusal cannot come from a difference in size.
    EXPECT_THROW(Draw::Copy(Create<RenderTarget>(3, 2), target), Base::NotSupportedError);
    // OpenGL ES 3.1 has no two-channel 32-bit float image format. Setting the texture is accepted;
    // the error is expected from the dispatch that would use it.
    kernels->KernelValues(0).SetTexture(
        "result",
        Create<RenderTarget>(TextureDescription{.format = TextureFormat::Rg32F, .allowsRandomWrite = true}));
    EXPECT_THROW(kernels->Dispatch(0, {1, 1, 1}), Base::NotSupportedError);
}

} // namespace
} // namespace Testing
