#pragma once

#include <utility>

namespace Base {

/// Runs an action when its scope is left, by whichever way. The action must not throw.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : m_Action(std::move(action)) {}
    ~ScopeExit() { m_Action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_Action;
};

} // namespace Base
