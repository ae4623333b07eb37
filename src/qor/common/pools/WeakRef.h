#pragma once

#include <memory>

namespace Qor {

/// A weak reference to an object of any type, which can be pointed elsewhere and so suits a pool.
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(const std::shared_ptr<const void>& target) : m_Reference(target) {}

    bool IsAlive() const { return !m_Reference.expired(); }

    /// Null when there is none, or when it is gone.
    std::shared_ptr<const void> Target() const { return m_Reference.lock(); }
    void SetTarget(const std::shared_ptr<const void>& target) { m_Reference = target; }

private:
    std::weak_ptr<const void> m_Reference;
};

} // namespace Qor
