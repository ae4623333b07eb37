#pragma once

#include "base/Event.h"
#include "base/reflection/Value.h"
#include "base/text/Format.h"
#include "base/text/TextView.h"
#include "engine/core/Log.h"
#include "qor/common/text/tresk.h"

namespace Qor {

/// Where a line was written. Of the path only the file name is printed.
struct CallSite {
    Base::TextView memberName;
    Base::TextView sourceFilePath;
};

/// The logging front. Lines belong to named groups, and no group is on until the game turns it on.
///
///     QOR_LOG_HERE("Shop", "{0} items", Count());  // [Shop] [Shop.cpp] [Open] 3 items
///     QOR_LOG("Shop", "opened");                   // [Shop] [] [] opened
///     D::Error("No price for {0}", item);          // Whatever the groups.
///
/// Lines, warnings and dumps go to `LogMessageReceived`; errors always go to the engine's log. A null text
/// prints as nothing. Safe on any thread, except for the forms that take a `treskHandler`, which are for the
/// main thread.
class D {
public:
    static constexpr std::string_view cGlobal = "Global";
    static constexpr std::string_view cOutputFormat = "[{0}] [{1}] [{2}] {3}";

    /// The logger, or null when the group is off. Sets `CurrentGroup`.
    static D* G(std::string_view groupName);
    static D* I() { return G(cGlobal); }

    /// Turns these groups on and all others off. Case counts.
    static void SetEnableGroup(const std::vector<std::string>& groupNames);

    /// The group of the calling thread's next line.
    static std::string CurrentGroup();
    static void SetCurrentGroup(std::string_view groupName);

    static bool IsLogAll();
    static void SetIsLogAll(bool isLogAll);

    /// While set, what would go to `LogMessageReceived` goes to the engine's log.
    static bool Log2DebugAlways();
    static void SetLog2DebugAlways(bool always);

    /// Raised on the thread that logged.
    static Base::Event<Engine::LogLevel, const std::string&>& LogMessageReceived();

    void Log(Base::TextView msg, CallSite site = {}) const;
    void Log(treskHandler sb, CallSite site = {}) const;
    void Warning(Base::TextView msg, CallSite site = {}) const;
    void Warning(treskHandler sb, CallSite site = {}) const;

    /// An error line with its group. It is the call site that tells these from the static forms.
    void Error(Base::TextView msg, CallSite site) const;
    void Error(treskHandler sb, CallSite site = {}) const;

    /// Writes the message as it is.
    static void Error(Base::TextView msg);

    /// Writes the message with its "{0}" places filled.
    static void Error(Base::TextView msg, std::span<const Base::FormatArgument> para);
    template <Base::Printable... Args>
        requires(sizeof...(Args) > 0)
    static void Error(Base::TextView msg, const Args&... args) {
        Error(msg, std::array{Base::FormatArgument(args)...});
    }

    /// Inside a catch block the error can be left out.
    static void Exception(std::exception_ptr e = std::current_exception(), Base::TextView desc = {},
                          CallSite site = {});

    /// Writes up to three objects of registered types as JSON, without their null members.
    template <class Data, class Param1 = std::nullptr_t, class Param2 = std::nullptr_t>
    void Dump(Base::TextView type, const Data& data, const Param1& param1 = {},
              const Param2& param2 = {}) const {
        DumpValues(type, {Base::Value::Of(data), Base::Value::Of(param1), Base::Value::Of(param2)});
    }

    /// Assertions are accepted and never checked.
    void Assert(bool /*condition*/, Base::TextView /*msg*/ = {}, CallSite = {}) const {}
    void Assert(bool /*condition*/, treskHandler /*sb*/, CallSite = {}) const {}

private:
    D() = default;

    static void DumpValues(std::string_view type, std::initializer_list<Base::Value> values);
};

namespace Detail {

/// A lone message is never taken for a pattern, so it may hold braces.
template <class Message, class... Args>
decltype(auto) LogMessage(const Message& message, const Args&... args) {
    if constexpr (sizeof...(Args) == 0)
        return (message);
    else
        return Base::Format(Base::TextView(message), args...);
}

} // namespace Detail
} // namespace Qor

// Each macro takes a group, then a message or a "{0}" pattern with its arguments. While the group is off,
// nothing after the group is evaluated.

#define QOR_CALL_SITE (::Qor::CallSite{__func__, __FILE_NAME__})

#define QOR_WITH_LOGGER(group, ...)                                                                          \
    do {                                                                                                     \
        if (const ::Qor::D* qorLogger = ::Qor::D::G(group))                                                  \
            qorLogger->__VA_ARGS__;                                                                          \
    } while (false)

#define QOR_WRITE_LINE(kind, site, group, ...)                                                               \
    QOR_WITH_LOGGER(group, kind(::Qor::Detail::LogMessage(__VA_ARGS__), site))

/// Lines that name their file and function.
#define QOR_LOG_HERE(group, ...) QOR_WRITE_LINE(Log, QOR_CALL_SITE, group, __VA_ARGS__)
#define QOR_WARNING_HERE(group, ...) QOR_WRITE_LINE(Warning, QOR_CALL_SITE, group, __VA_ARGS__)
#define QOR_ERROR_HERE(group, ...) QOR_WRITE_LINE(Error, QOR_CALL_SITE, group, __VA_ARGS__)

/// Lines that leave both empty, as the framework's own do.
#define QOR_LOG(group, ...) QOR_WRITE_LINE(Log, ::Qor::CallSite(), group, __VA_ARGS__)
#define QOR_WARNING(group, ...) QOR_WRITE_LINE(Warning, ::Qor::CallSite(), group, __VA_ARGS__)
#define QOR_ERROR(group, ...) QOR_WRITE_LINE(Error, ::Qor::CallSite(), group, __VA_ARGS__)

/// Takes a group, then the arguments of `D::Dump`.
#define QOR_DUMP(group, ...) QOR_WITH_LOGGER(group, Dump(__VA_ARGS__))
