#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorInput {

/// Handlers under string ids, in the order in which the ids were first registered. A call walks the table as
/// it was when the call began, so handlers may change it. Calling allocates nothing.
template <class... Args>
class HandlerTable {
public:
    using Handler = std::function<bool(Args...)>;

    /// A known id keeps its place.
    void Set(const std::string& id, Handler handler) {
        auto entries = std::make_shared<Entries>(*m_Entries);
        auto entry = std::ranges::find(*entries, id, &Entry::id);
        if (entry == entries->end())
            entry = entries->insert(entry, {id, nullptr});
        entry->handler = std::make_shared<Handler>(std::move(handler));
        m_Entries = std::move(entries);
    }

    void Remove(const std::string& id) {
        auto entries = std::make_shared<Entries>(*m_Entries);
        std::erase_if(*entries, [&](const Entry& entry) { return entry.id == id; });
        m_Entries = std::move(entries);
    }

    void Clear() { m_Entries = std::make_shared<Entries>(); }

    void CallUntilConsumed(Args... args) const {
        for (const auto entries = m_Entries; const Entry& entry : *entries)
            if (*entry.handler && (*entry.handler)(args...))
                return;
    }

    void CallAll(Args... args) const {
        for (const auto entries = m_Entries; const Entry& entry : *entries)
            if (*entry.handler)
                (*entry.handler)(args...);
    }

private:
    struct Entry {
        std::string id;
        std::shared_ptr<Handler> handler;
    };
    using Entries = std::vector<Entry>;

    std::shared_ptr<const Entries> m_Entries = std::make_shared<Entries>();
};

} // namespace QorInput
