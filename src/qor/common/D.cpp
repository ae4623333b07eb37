/*
 * Builds log lines tagged with the thread's current group, and lets groups be switched on by name.
 * `D::G` selects a group and returns null when it is off, so a caller can skip the message. Log
 * and warning lines pass through `Route`, to the engine's log or to the listeners, while errors go
 * straight to the engine's log. The switches are shared by all threads; the current group belongs
 * to one.
 */
#include "qor/common/D.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/Path.h"
#include "base/reflection/Serializer.h"
#include "qor/common/PerThread.h"
#include "qor/common/text/Z.h"

#include <atomic>
#include <set>

using namespace Base;
using Engine::LogLevel;

namespace Qor {
namespace {

class EnabledGroups {
public:
    void Set(const std::vector<std::string>& names) {
        std::lock_guard lock(m_Mutex);
        m_Names = {names.begin(), names.end()};
        m_HasAny = !names.empty();
    }

    bool Contains(std::string_view name) const {
        // Read without the lock, so a call that overlaps with `Set` may still get the earlier
        // answer. The set itself is read only under the lock.
        if (!m_HasAny)
            return false;
        std::lock_guard lock(m_Mutex);
        return m_Names.contains(name);
    }

private:
    mutable std::mutex m_Mutex;
    // The transparent comparison lets `Contains` search with a `string_view` without building a
    // string.
    std::set<std::string, std::less<>> m_Names;
    std::atomic<bool> m_HasAny = false; // Spares the lock in a game that ships with every group off.
};

struct SharedState {
    EnabledGroups enabled;
    std::atomic<bool> isLogAll = false;
    std::atomic<bool> log2DebugAlways = false;
    Event<LogLevel, const std::string&> received;
};

SharedState& Shared() {
    static Immortal<SharedState> state;
    return *state;
}

struct ThreadState {
    std::string group{D::cGlobal};
};

std::string& Group() {
    return PerThread<ThreadState>().group;
}

std::string Line(std::string_view msg, CallSite site) {
    return Format(D::cOutputFormat, Group(), FileName(site.sourceFilePath), site.memberName, msg);
}

std::string Line(treskHandler sb, CallSite site) {
    return Z::F(D::cOutputFormat, Group(), FileName(site.sourceFilePath), site.memberName, sb);
}

// One destination gets the text: the engine's log while `Log2DebugAlways` is on, the listeners
// otherwise. There are two levels because a dump is a `Log` to the listeners but a `Warning` in
// the engine's log.
void Route(LogLevel eventLevel, LogLevel engineLevel, const std::string& text) {
    if (D::Log2DebugAlways())
        Engine::Log::Write(engineLevel, text);
    else
        D::LogMessageReceived().Raise(eventLevel, text);
}

} // namespace

D* D::G(std::string_view groupName) {
    // One object serves every group, because the name is kept per thread and not in the object.
    // Another `G` on the same thread therefore changes the tag of lines logged later, even through
    // a pointer obtained before.
    static D instance;
    const bool isOn = IsLogAll() || Shared().enabled.Contains(groupName);
    // A group that is off resets the tag to `cGlobal`, so a later line does not carry the name of
    // an earlier group.
    SetCurrentGroup(isOn ? groupName : cGlobal);
    return isOn ? &instance : nullptr;
}

void D::SetEnableGroup(const std::vector<std::string>& groupNames) {
    // Replaces the whole set; an empty list turns every group off.
    Shared().enabled.Set(groupNames);
}

std::string D::CurrentGroup() {
    return Group();
}

void D::SetCurrentGroup(std::string_view groupName) {
    Group() = groupName;
}

bool D::IsLogAll() {
    return Shared().isLogAll;
}

void D::SetIsLogAll(bool isLogAll) {
    Shared().isLogAll = isLogAll;
}

bool D::Log2DebugAlways() {
    return Shared().log2DebugAlways;
}

void D::SetLog2DebugAlways(bool always) {
    Shared().log2DebugAlways = always;
}

Event<LogLevel, const std::string&>& D::LogMessageReceived() {
    return Shared().received;
}

void D::Log(TextView msg, CallSite site) const {
    Route(LogLevel::Log, LogLevel::Log, Line(msg, site));
}

void D::Log(treskHandler sb, CallSite site) const {
    Route(LogLevel::Log, LogLevel::Log, Line(sb, site));
}

void D::Warning(TextView msg, CallSite site) const {
    Route(LogLevel::Warning, LogLevel::Warning, Line(msg, site));
}

void D::Warning(treskHandler sb, CallSite site) const {
    Route(LogLevel::Warning, LogLevel::Warning, Line(sb, site));
}

void D::Error(TextView msg, CallSite site) const {
    Error(Line(msg, site));
}

void D::Error(treskHandler sb, CallSite site) const {
    Error(Line(sb, site));
}

void D::Error(TextView msg) {
    Engine::Log::Error(msg);
}

void D::Error(TextView msg, std::span<const FormatArgument> para) {
    Error(FormatList(msg, para));
}

void D::Exception(std::exception_ptr e, TextView desc, CallSite site) {
    // A null pointer gives an empty report, so the description and call site are still logged.
    const ErrorReport report = e ? Describe(e) : ErrorReport();
    Error("[{0}] [{1}] desc: {2}, source:{3} msg: {4}, \nstack:\n{5}", FileName(site.sourceFilePath),
          site.memberName, desc, report.source, report.message, report.stackTrace);
}

void D::DumpValues(std::string_view type, std::initializer_list<Value> values) {
    std::string text = Format("[DUMP] [{0}]", type);
    // Empty values are left out. Type "Hp" with 5, an empty value and 7 gives "[DUMP] [Hp][5] [7]
    // ", with a space at the end.
    for (const Value& value : values)
        if (value)
            text += "[" + ToJson(value, {.omitNulls = true}).ToString() + "] ";
    Route(LogLevel::Log, LogLevel::Warning, text);
}

} // namespace Qor
