#pragma once

#include "base/streams/Disposable.h"
#include "base/streams/Subscription.h"

#include <utility>
#include <vector>

namespace Base {

/// Subscriptions that end together.
///
///     m_Listening.Add(model.Changes().Subscribe(...));
///     m_Listening.Clear();   // ends them; the set takes new ones
///     m_Listening.Dispose(); // ends them; what is added later ends at once
///
/// Main thread only. An ending subscription may add to or clear the set it belongs to.
class CompositeDisposable final : public Disposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override = default;

    void Add(Subscription subscription) {
        if (m_IsDisposed)
            subscription.Dispose();
        else
            m_Items.push_back(std::move(subscription));
    }

    /// Ends every subscription held; the set stays usable.
    void Clear() {
        for (Subscription& subscription : std::exchange(m_Items, std::vector<Subscription>()))
            subscription.Dispose();
    }

    /// Ends every subscription held, and every one added from now on.
    void Dispose() override {
        m_IsDisposed = true;
        Clear();
    }

    bool IsDisposed() const { return m_IsDisposed; }
    std::size_t Count() const { return m_Items.size(); }

private:
    std::vector<Subscription> m_Items;
    bool m_IsDisposed = false;
};

} // namespace Base
