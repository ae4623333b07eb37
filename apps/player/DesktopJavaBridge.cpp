#include "DesktopJavaBridge.h"

#include "Restart.h"
#include "base/Error.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <unistd.h>

using namespace Engine;

namespace Player {
namespace {

constexpr const char* ActivityClass = "android.app.Activity";
constexpr const char* IntentClass = "android.content.Intent";

JavaValue Unknown(const std::string& className, const std::string& member) {
    Log::Warning(fmt::format("The player has no answer for the Java member {}.{}.", className, member));
    return {};
}

} // namespace

JavaObject DesktopJavaBridge::CurrentActivity() {
    return {ActivityClass};
}

JavaObject DesktopJavaBridge::Construct(const std::string& className, const Arguments&) {
    return {className};
}

JavaValue DesktopJavaBridge::GetStaticField(const std::string& className, const std::string& field) {
    return Unknown(className, field);
}

JavaValue DesktopJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                        const Arguments& arguments) {
    if (className == IntentClass && method == "makeRestartActivityTask")
        return JavaObject{IntentClass};
    if (className == "java.lang.System" && method == "exit")
        Exit(std::get<std::int32_t>(arguments.at(0)));
    return Unknown(className, method);
}

JavaValue DesktopJavaBridge::Call(const JavaObject& target, const std::string& method, const Arguments&) {
    if (method == "getClass")
        return JavaObject{"java.lang.Class"};
    if (target.className == IntentClass && method == "getComponent")
        return JavaObject{"android.content.ComponentName"};
    if (target.className == ActivityClass && method == "startActivity") {
        m_IsRestartRequested = true;
        return {};
    }
    return Unknown(target.className, method);
}

void DesktopJavaBridge::Exit(int code) const {
    std::fflush(nullptr);
    try {
        if (m_IsRestartRequested)
            Restart(m_Argv);
    } catch (...) {
        fmt::print(stderr, "qor-player: {}\n", Base::MessageOf());
        code = 1;
    }
    _exit(code); // Workers are still running, and would race with static destructors.
}

} // namespace Player
