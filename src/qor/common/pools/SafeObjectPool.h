#pragma once

#include "base/Error.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Qor {

template <class T>
class ISafeObjectPool {
public:
    virtual ~ISafeObjectPool() = default;
    virtual void Release(std::shared_ptr<T> element) = 0;
};

/// An element together with the pool that it goes back to. It is a plain value: nothing happens when it is
/// copied or destroyed, and each `Dispose` is a release.
template <class T>
class [[nodiscard]] SafePooledObject {
public:
    SafePooledObject(std::shared_ptr<T> toReturn, ISafeObjectPool<T>& pool)
        : m_ToReturn(std::move(toReturn)), m_Pool(&pool) {}

    void Dispose() const { m_Pool->Release(m_ToReturn); }

private:
    std::shared_ptr<T> m_ToReturn;
    ISafeObjectPool<T>* m_Pool;
};

/// A bounded pool for any number of threads. The callbacks run on the calling thread, with nothing locked.
///
///     SafeObjectPool<Packet> packets([] { return std::make_shared<Packet>(); });
///     std::shared_ptr<Packet> packet;
///     const Base::ScopeExit giveBack([pooled = packets.Get(packet)] { pooled.Dispose(); });
template <class T>
class SafeObjectPool : public ISafeObjectPool<T> {
public:
    using Element = std::shared_ptr<T>;
    using Callback = std::function<void(T&)>;

    static constexpr int DefaultMaxSize = 10000;

    /// `collectionCheck` catches a second release, at the price of a walk over the idle elements.
    explicit SafeObjectPool(std::function<Element()> onCreate, Callback onGet = {}, Callback onRelease = {},
                            Callback onDestroy = {}, bool collectionCheck = true,
                            int maxSize = DefaultMaxSize)
        : m_OnCreate(std::move(onCreate)),
          m_OnGet(std::move(onGet)),
          m_OnRelease(std::move(onRelease)),
          m_OnDestroy(std::move(onDestroy)),
          m_MaxSize(maxSize),
          m_CollectionCheck(collectionCheck) {
        if (!m_OnCreate)
            throw Base::ArgumentNullError("onCreate");
        if (maxSize <= 0)
            throw Base::ArgumentError("Max Size must be greater than 0", "maxSize");
    }

    /// Elements made and not dropped. Those that were out during a `Clear` no longer count, so `CountActive`
    /// can be negative after one.
    int CountAll() const { return m_CountAll; }
    int CountActive() const { return CountAll() - CountInactive(); }
    virtual int CountInactive() const {
        std::lock_guard lock(m_Mutex);
        return static_cast<int>(m_Bag.size());
    }

    virtual Element Get() {
        Element element = TakeIdle();
        if (!element) {
            element = m_OnCreate();
            ++m_CountAll;
        }
        Call(m_OnGet, element);
        return element;
    }

    virtual SafePooledObject<T> Get(Element& v) {
        v = Get();
        return {v, *this};
    }

    void Release(Element element) override {
        Base::Require(element, "The released element");
        if (m_CollectionCheck && IsIdle(element))
            throw Base::InvalidOperationError(
                "Trying to release an object that has already been released to the pool.");
        Call(m_OnRelease, element);
        if (!TryStore(element)) {
            --m_CountAll;
            Call(m_OnDestroy, element);
        }
    }

    /// Drops the idle elements. The pool can still be used.
    virtual void Clear() {
        // Taken out first, or another thread could get one that is being destroyed.
        for (const Element& element : TakeAll())
            Call(m_OnDestroy, element);
    }

    virtual void Dispose() { Clear(); }

private:
    static void Call(const Callback& callback, const Element& element) {
        if (callback)
            callback(Base::Require(element, "The pooled element"));
    }

    Element TakeIdle() {
        std::lock_guard lock(m_Mutex);
        if (m_Bag.empty())
            return nullptr;
        Element element = std::move(m_Bag.back());
        m_Bag.pop_back();
        return element;
    }

    std::vector<Element> TakeAll() {
        std::lock_guard lock(m_Mutex);
        m_CountAll = 0;
        return std::exchange(m_Bag, {});
    }

    bool IsIdle(const Element& element) const {
        std::lock_guard lock(m_Mutex);
        return std::ranges::find(m_Bag, element) != m_Bag.end();
    }

    bool TryStore(const Element& element) {
        std::lock_guard lock(m_Mutex);
        if (std::ssize(m_Bag) >= m_MaxSize)
            return false;
        m_Bag.push_back(element);
        return true;
    }

    const std::function<Element()> m_OnCreate;
    const Callback m_OnGet;
    const Callback m_OnRelease;
    const Callback m_OnDestroy;
    const int m_MaxSize;
    const bool m_CollectionCheck;

    mutable std::mutex m_Mutex;
    std::vector<Element> m_Bag;
    std::atomic<int> m_CountAll = 0;
};

} // namespace Qor
