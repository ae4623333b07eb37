/*
 * Stands in for Android behind the framework's Java calls. A Java object here is just its class
 * name, without state, so the methods pick their answers by comparing class and member names and
 * pass what they do not know to Unknown. The one thing that changes between calls is the restart
 * flag: startActivity sets it and System.exit acts on it, so the calls must come in that order.
 */
#include "DesktopJavaBridge.h"

#include "Restart.h"
#include "base/Error.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

using namespace Engine;

namespace Player {
namespace {

constexpr const char* ActivityClass = "android.app.Activity";
constexpr const char* IntentClass = "android.content.Intent";
constexpr const char* VibratorClass = "android.os.Vibrator";
constexpr const char* EffectClass = "android.os.VibrationEffect";

JavaValue Unknown(const std::string& className, const std::string& member) {
    Log::Warning(fmt::format("The player has no answer for the Java member {}.{}.", className, member));
    return {};
}

std::string Describe(const JavaValue& value) {
    return std::visit(
        []<class T>(const T& held) -> std::string {
            // Objects and null are told apart at compile time, so fmt::format sees just the plain
            // values.
            if constexpr (std::is_same_v<T, JavaObject>)
                return held.className;
            else if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else
                return fmt::format("{}", held);
        },
        value);
}

void LogVibration(const std::string& method, const JavaBridge::Arguments& arguments) {
    std::vector<std::string> texts;
    std::ranges::transform(arguments, std::back_inserter(texts), Describe);
    Log::Info(fmt::format("Vibrator: {}({})", method, fmt::join(texts, ", ")));
}

JavaValue CallVibrator(const std::string& method, const JavaBridge::Arguments& arguments) {
    if (method == "hasAmplitudeControl")
        return true;
    if (method != "vibrate" && method != "cancel")
        return Unknown(VibratorClass, method);
    LogVibration(method, arguments);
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
    if (className == "android.os.Build$VERSION" && field == "SDK_INT")
        return Application::Facts().apiLevel;
    // -1 is Android's own value of this constant.
    if (className == EffectClass && field == "DEFAULT_AMPLITUDE")
        return -1;
    return Unknown(className, field);
}

JavaValue DesktopJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                        const Arguments& arguments) {
    if (className == IntentClass && method == "makeRestartActivityTask")
        return JavaObject{IntentClass};
    if (className == EffectClass && (method == "createOneShot" || method == "createWaveform")) {
        LogVibration(method, arguments);
        return JavaObject{EffectClass};
    }
    // Exit does not return, so this case never falls through to Unknown. The code must be an
    // int32; a missing argument or one of another type throws.
    if (className == "java.lang.System" && method == "exit")
        Exit(std::get<std::int32_t>(arguments.at(0)));
    return Unknown(className, method);
}

JavaValue DesktopJavaBridge::Call(const JavaObject& target, const std::string& method,
                                  const Arguments& arguments) {
    // Comes first, so a vibrator answers nothing but its own methods; even getClass on it is
    // unknown.
    if (target.className == VibratorClass)
        return CallVibrator(method, arguments);
    // Compares the whole list, so a request for any other service falls through to Unknown.
    if (method == "getSystemService" && arguments == Arguments{std::string("vibrator")})
        return JavaObject{VibratorClass};
    if (method == "getClass")
        return JavaObject{"java.lang.Class"};
    if (target.className == IntentClass && method == "getComponent")
        return JavaObject{"android.content.ComponentName"};
    if (target.className == ActivityClass && method == "startActivity") {
        // Nothing restarts yet; the flag waits for the exit, and an exit without it just ends the
        // process.
        m_IsRestartRequested = true;
        return {};
    }
    return Unknown(target.className, method);
}

// Ends the process, or replaces it when a restart was requested. The code then goes unused, unless
// the restart throws, which turns it into 1.
void DesktopJavaBridge::Exit(int code) const {
    // Neither _exit nor replacing the process writes out stdio's buffers, so the last output would
    // be lost.
    std::fflush(nullptr);
    try {
        if (m_IsRestartRequested)
            Restart(m_Argv, m_RestartArguments ? m_RestartArguments() : std::vector<std::string>());
    } catch (...) {
        fmt::print(stderr, "qor-player: {}\n", Base::MessageOf());
        code = 1;
    }
    _exit(code); // Workers are still running, and would race with static destructors.
}

} // namespace Player
