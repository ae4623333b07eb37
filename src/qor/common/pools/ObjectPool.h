#pragma once

#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <vector>

namespace Qor::Utility {

/// A stack of idle elements for reuse, without a limit. One thread at a time. Release each element once: only
/// a second release in a row is noticed.
template <class T>
class ObjectPool {
public:
    using Element = std::shared_ptr<T>;
    using Callback = std::function<void(T&)>;

    explicit ObjectPool(Callback actionOnGet = {}, Callback actionOnRelease = {})
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    /// How many elements the pool has made.
    int CountAll() const { return m_CountAll; }

    /// The element that was released last, or a new one.
    Element Get() {
        Element element;
        if (m_Stack.empty()) {
            element = std::make_shared<T>();
            ++m_CountAll;
        } else {
            element = std::move(m_Stack.back());
            m_Stack.pop_back();
        }
        if (m_ActionOnGet)
            m_ActionOnGet(*element);
        return element;
    }

    /// Ignores null.
    void Release(Element element) {
        if (!element)
            return;
        if (!m_Stack.empty() && m_Stack.back() == element) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease)
            m_ActionOnRelease(*element);
        m_Stack.push_back(std::move(element));
    }

private:
    std::vector<Element> m_Stack;
    Callback m_ActionOnGet;
    Callback m_ActionOnRelease;
    int m_CountAll = 0;
};

} // namespace Qor::Utility
