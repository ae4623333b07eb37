#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Base {

/// Names one handler of one event. The default value names none, and removing it does nothing.
enum class EventToken : std::uint64_t {};

/// A token that has not been handed out before in this process.
EventToken NewEventToken();

/// A list of handlers, called in the order in which they were added.
///
///     m_Token = Application::Quitting().Add([this] { Save(); });
///     Application::Quitting().Remove(m_Token);
///
/// Safe on any thread. A raise walks the list as it was when the raise began, outside the lock, so handlers
/// may add, remove and raise; one that was just removed can therefore still get that last call. An exception
/// from a handler ends the raise and reaches its caller. Raising allocates nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// An empty handler is ignored.
    EventToken Add(Handler handler) {
        if (!handler)
            return {};
        const Entry entry{NewEventToken(), std::make_shared<Handler>(std::move(handler))};
        Change([&](Entries& entries) { entries.push_back(entry); });
        return entry.token;
    }

    void Remove(EventToken token) {
        Change([&](Entries& entries) { std::erase_if(entries, [&](auto& e) { return e.token == token; }); });
    }

    void Clear() { Take(); }
    bool IsEmpty() const { return !Snapshot(); }

    void Raise(Args... args) const { Call(Snapshot(), args...); }

    /// Raises and forgets the present handlers; those added meanwhile wait for the next raise.
    void RaiseAndClear(Args... args) { Call(Take(), args...); }

    /// Hands each handler to `visit`, for a caller that must guard every call by itself.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        if (const auto entries = Snapshot())
            for (const Entry& entry : *entries)
                visit(*entry.handler);
    }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
    };
    using Entries = std::vector<Entry>;
    using SharedEntries = std::shared_ptr<const Entries>;

    static void Call(const SharedEntries& entries, Args&... args) {
        if (entries)
            for (const Entry& entry : *entries)
                (*entry.handler)(args...);
    }

    SharedEntries Snapshot() const {
        std::lock_guard lock(m_Mutex);
        return m_Entries;
    }

    SharedEntries Take() {
        std::lock_guard lock(m_Mutex);
        return std::exchange(m_Entries, nullptr);
    }

    template <class Edit>
    void Change(Edit edit) {
        SharedEntries previous; // Dies after the lock is released: a capture's destructor may use this event.
        std::lock_guard lock(m_Mutex);
        Entries next = m_Entries ? *m_Entries : Entries();
        edit(next);
        previous =
            std::exchange(m_Entries, next.empty() ? nullptr : std::make_shared<Entries>(std::move(next)));
    }

    mutable std::mutex m_Mutex;
    SharedEntries m_Entries; // Null when there are no handlers.
};

} // namespace Base
