#pragma once

#include "qor/common/scheduling/Listener.h"

#include <memory>
#include <memory_resource>

namespace Qor {

/// Gives a handler back to the memory of the list that made it.
template <class TAction>
struct HandlerDeleter {
    void operator()(TAction* action) const {
        std::pmr::polymorphic_allocator<TAction>(Memory).delete_object(action);
    }

    std::pmr::memory_resource* Memory = nullptr;
};

template <class TAction>
using HandlerPtr = std::unique_ptr<TAction, HandlerDeleter<TAction>>;

/// One listener's place in a `LoopActionController`.
template <class TAction>
struct LoopNode {
    /// The listener first: when copying it throws, the node is as it was.
    void SetValue(const Qor::Listener& newListener, HandlerPtr<TAction> newAction, bool isUsing) {
        Listener = newListener;
        Action = std::move(newAction);
        IsUsing = isUsing;
    }

    /// Apart from the node, so that a handler stays where it is while the array grows under it.
    HandlerPtr<TAction> Action;
    bool IsUsing = false;
    Qor::Listener Listener;
};

/// What a `LoopActionController` asks of its nodes.
template <class TNode, class TAction>
concept ILoopNode = std::derived_from<TNode, LoopNode<TAction>> && std::default_initializable<TNode>;

} // namespace Qor
