#pragma once

#include "qor/common/scheduling/Listener.h"

namespace Qor {

/// One listener's place in a `LoopActionController`.
template <class TAction>
struct LoopNode {
    void SetValue(const Qor::Listener& newListener, TAction newAction, bool isUsing) {
        Action = std::make_unique<TAction>(std::move(newAction));
        IsUsing = isUsing;
        Listener = newListener;
    }

    /// Apart from the node, so that a handler stays where it is while the array grows under it.
    std::unique_ptr<TAction> Action;
    bool IsUsing = false;
    Qor::Listener Listener;
};

/// What a `LoopActionController` asks of its nodes.
template <class TNode, class TAction>
concept ILoopNode = std::derived_from<TNode, LoopNode<TAction>> && std::default_initializable<TNode>;

} // namespace Qor
