/*
 * Holds the single SDL window and OpenGL ES context, and wraps OpenGL names in objects that delete
 * them. The device opens either on a shown window or, when the first GPU object is made, on a
 * hidden one; a shown window must therefore be opened first. Each successful opening has a number,
 * which objects remember, so that those of a closed context become false and are not deleted in a
 * later one.
 */
#include "engine/graphics/gl/Device.h"

#include "base/Error.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>

namespace Engine {
namespace {

struct Device {
    SDL_Window* window = nullptr;
    // Null means that the device is closed. The window can outlive the context.
    SDL_GLContext context = nullptr;
    bool isShown = false;
    std::uint32_t opening = 0; // Tells the objects of an earlier context from those of this one.
    bool filtersAnisotropically = false;
    Gpu::Statistics statistics;
};

constinit Device device;

/// What the renderer needs beyond OpenGL ES 3.1, each as the names of the extensions that give it: drawing
/// into half floats, and filtering full floats.
constexpr std::array<std::array<std::string_view, 2>, 2> NeededExtensions{{
    {"GL_EXT_color_buffer_half_float", "GL_EXT_color_buffer_float"},
    {"GL_OES_texture_float_linear", ""},
}};

using Extensions = std::set<std::string, std::less<>>;

// Needs a current context, which SDL_GL_CreateContext leaves behind.
Extensions PresentExtensions() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    Extensions present;
    for (GLint i = 0; i < count; ++i)
        present.insert(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
    return present;
}

// Empty when nothing is missing. With none of the extensions present, it reads
// "GL_EXT_color_buffer_half_float or GL_EXT_color_buffer_float, GL_OES_texture_float_linear".
std::string MissingExtensions(const Extensions& present) {
    std::string missing;
    for (const auto& names : NeededExtensions) {
        if (std::ranges::any_of(names, [&](std::string_view name) { return present.contains(name); }))
            continue;
        // Either of two will do, so both are named.
        missing += (missing.empty() ? "" : ", ") + std::string(names[0]);
        if (!names[1].empty())
            missing += " or " + std::string(names[1]);
    }
    return missing;
}

bool StartVideo(bool isShown) {
    // With no display to show a window on, and no driver named, the drivers need not be tried: one of them
    // would complain on standard error, where the complaint reads like the game's own.
    if (isShown && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        return false;
    // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events. The hint has to
    // be set before the video subsystem starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The override priority wins over a driver named in the environment, so a hidden device needs
    // no display.
    if (!isShown)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // These two drivers start without a display but show nothing, so for a shown window they count
    // as a failure, even if the environment asked for them.
    return !isShown || (driver != "offscreen" && driver != "dummy");
}

bool TryOpen(const std::string& title, bool isShown) {
    if (!StartVideo(isShown))
        return false;
    // SDL reads these attributes when it creates the window and the context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const HostFacts& facts = Application::Facts();
    // A context needs a window even when nothing is shown, so a hidden device gets one of a single
    // pixel.
    device.window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         isShown ? facts.screenWidth : 1, isShown ? facts.screenHeight : 1,
                         SDL_WINDOW_OPENGL | (isShown ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN));
    device.context = device.window ? SDL_GL_CreateContext(device.window) : nullptr;
    if (!device.context)
        return false;
    const Extensions present = PresentExtensions();
    if (const std::string missing = MissingExtensions(present); !missing.empty()) {
        // As on closing, the window stays, and with it the driver.
        SDL_GL_DeleteContext(std::exchange(device.context, nullptr));
        SDL_HideWindow(device.window);
        throw Base::NotSupportedError(
            "The GPU lacks OpenGL ES extensions that the renderer needs: " + missing + ".");
    }

    // Reached only when nothing can fail any more, so a failed attempt neither reports a shown
    // window nor uses up an opening number.
    device.isShown = isShown;
    device.filtersAnisotropically = present.contains("GL_EXT_texture_filter_anisotropic");
    ++device.opening;
    SDL_GL_SetSwapInterval(0); // The frame loop sets the pace.
    glFrontFace(GL_CW);
    // Lets a later pass draw again at exactly the depth that an earlier one stored; the default,
    // GL_LESS, would reject it.
    glDepthFunc(GL_LEQUAL);
    // Rows are tightly packed in memory. At the default alignment of 4, an R8 texture 3 texels
    // wide would be read at 4 bytes a row instead of 3.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// SDL_Quit destroys the window along with the video subsystem, so the pointer must not be kept.
// The device can then be opened anew, for instance hidden after a shown window has failed.
void GiveUpOpening() {
    device.window = nullptr;
    SDL_Quit();
}

} // namespace

void Gl::EnsureOpen() {
    if (device.context || TryOpen("", false))
        return;
    // Taken before the clean-up, whose own SDL calls could change the message.
    const std::string reason = SDL_GetError();
    GiveUpOpening();
    throw Base::NotSupportedError("Cannot open an OpenGL ES 3.1 context: " + reason);
}

SDL_Window* Gl::OpenWindow(const std::string& title) {
    if (device.context)
        throw Base::InvalidOperationError("The window must be opened before anything is drawn.");
    // A missing display ends in null, whereas missing extensions throw from within TryOpen.
    if (!TryOpen(title, true))
        GiveUpOpening();
    return device.window;
}

SDL_Window* Gl::ShownWindow() {
    return device.isShown ? device.window : nullptr;
}

void Gl::Close() {
    // The driver stays loaded: unloading it would turn all that its globals hold into leaks.
    SDL_GL_DeleteContext(std::exchange(device.context, nullptr));
    SDL_HideWindow(device.window);
    device.isShown = false;
    // The objects went with their context. Their destructors will find them false and skip the
    // decrement, so the count is reset here.
    device.statistics.objectsAlive = 0;
}

bool Gl::FiltersAnisotropically() {
    return device.filtersAnisotropically;
}

// Reports one error for each call, in the form 0x0502 for GL_INVALID_OPERATION.
void Gl::LogErrors() {
    if (const GLenum error = device.context ? glGetError() : GL_NO_ERROR; error != GL_NO_ERROR)
        Log::Error(fmt::format("OpenGL error {:#06x}.", error));
}

Gpu::Statistics& Gl::Statistics() {
    return device.statistics;
}

bool Gpu::IsOpen() {
    return device.context != nullptr;
}

void Gpu::Finish() {
    if (IsOpen())
        glFinish();
    Gl::LogErrors();
}

const Gpu::Statistics& Gpu::GetStatistics() {
    return device.statistics;
}

GpuObject::GpuObject(Kind kind) : m_Kind(kind) {
    // Comes before the number is read, as it may start a new opening, and before the calls below,
    // which need a context.
    Gl::EnsureOpen();
    m_Opening = device.opening;
    // clang-format off
    switch (kind) {
    case Kind::Texture: glGenTextures(1, &m_Name); break;
    case Kind::Buffer: glGenBuffers(1, &m_Name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &m_Name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &m_Name); break;
    case Kind::Program: m_Name = glCreateProgram(); break;
    }
    // clang-format on
    ++device.statistics.objectsMade;
    ++device.statistics.objectsAlive;
}

GpuObject::GpuObject(GpuObject&& other) noexcept {
    *this = std::move(other);
}

// The old name moves into `other` and is deleted with it. Assigning a temporary, as in `m_Gpu =
// {}`, thus frees the old object by the end of the statement.
GpuObject& GpuObject::operator=(GpuObject&& other) noexcept {
    std::swap(m_Name, other.m_Name);
    std::swap(m_Opening, other.m_Opening);
    std::swap(m_Kind, other.m_Kind);
    return *this;
}

GpuObject::~GpuObject() {
    if (!*this)
        return;
    // clang-format off
    switch (m_Kind) {
    case Kind::Texture: glDeleteTextures(1, &m_Name); break;
    case Kind::Buffer: glDeleteBuffers(1, &m_Name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &m_Name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &m_Name); break;
    case Kind::Program: glDeleteProgram(m_Name); break;
    }
    // clang-format on
    --device.statistics.objectsAlive;
}

// A name counts only in the opening that made it: name 7 from opening 1 is false in opening 2,
// where the new context may have given out a 7 of its own.
GpuObject::operator bool() const {
    return m_Name != 0 && device.context && m_Opening == device.opening;
}

} // namespace Engine
