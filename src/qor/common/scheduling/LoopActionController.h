#pragma once

#include "base/Error.h"
#include "engine/core/Log.h"
#include "qor/common/scheduling/LoopNode.h"

#include <algorithm>
#include <memory_resource>
#include <unordered_map>

namespace Qor {

/// A list of handlers, one for each listener, that may change while it runs. Removing only marks a node; a
/// later compaction closes the holes. Main thread only.
template <class TAction, ILoopNode<TAction> TNode>
class LoopActionController {
public:
    static constexpr int QueueInitLength = 256;

    virtual ~LoopActionController() = default;

    /// The node's index, or -1 when the listener already has a handler, which then stays.
    virtual int AddAction(const Listener& listener, TAction action) {
        if (!listener || !action) {
            Engine::Log::Warning(std::string("Fail to add an action to queue. ") +
                                 (listener ? "Action is null" : "Listener is null"));
            return -1;
        }
        if (!m_ListenerToIndex.contains(listener))
            EnsureCapacity(m_UpperBound + 1);

        const auto [entry, isNew] = m_ListenerToIndex.try_emplace(listener, m_UpperBound);
        TNode& node = m_Queue[entry->second];
        if (node.IsUsing)
            return -1;
        const Busy busy(*this);
        m_UpperBound += isNew ? 1 : 0;
        Retire(node);
        node.SetValue(listener, MakeHandler(std::move(action)), true);
        m_Running[entry->second] = node.Action.get();
        return entry->second;
    }

    void RemoveAction(const Listener& listener) {
        if (!listener) {
            Engine::Log::Warning("Fail to remove an action from queue. Listener is null");
        } else if (const auto entry = m_ListenerToIndex.find(listener); entry != m_ListenerToIndex.end()) {
            m_Queue[entry->second].IsUsing = false;
            m_Running[entry->second] = nullptr;
            m_NeedResync = true;
        }
    }

    /// Runs the handlers from the last to the first. One that throws is logged and stays registered.
    virtual void Perform() {
        PerformAll([this](int nodeIndex, TAction&) { InvokeAction(nodeIndex); });
    }

    /// Returns whether the array grew.
    bool EnsureCapacity(int min) {
        constexpr std::int64_t longest = 2146435071;
        if (Length() >= min)
            return false;
        const auto length = std::max<std::int64_t>(min, std::min(longest, std::int64_t{2} * Length()));
        // The handlers first: should the nodes then fail to grow, the handlers' extra room stays null.
        m_Running.resize(static_cast<std::size_t>(length));
        m_Queue.resize(static_cast<std::size_t>(length));
        Engine::Log::Info("LoopActionController.CheckForOverflowAndExpand: expand queue size to " +
                          std::to_string(length));
        return true;
    }

    void TrimExcess() {
        if (Length() > 2 * QueueInitLength && m_UpperBound < Length() / 4) {
            m_Queue.resize(m_Queue.size() / 2);
            m_Queue.shrink_to_fit();
            m_Running.resize(m_Queue.size());
            m_Running.shrink_to_fit();
        }
    }

    /// Closes the holes that removals have left.
    void Resync() {
        const Busy busy(*this);
        for (int i = m_UpperBound - 1; i >= 0; --i)
            if (!m_Queue[i].IsUsing)
                RemoveNode(i, --m_UpperBound);
        m_NeedResync = false;
    }

    void WipeQueue() {
        for (TNode& node : m_Queue)
            node.IsUsing = false;
        Resync();
    }

protected:
    /// While one of these exists no handler is freed: it may be the one that runs, and the destructors of its
    /// captures may come back to this list.
    class Busy {
    public:
        explicit Busy(LoopActionController& owner) : m_Owner(owner) { ++m_Owner.m_BusyDepth; }
        ~Busy() {
            if (--m_Owner.m_BusyDepth == 0 && !m_Owner.m_Retired.empty())
                std::exchange(m_Owner.m_Retired, {}).clear();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        LoopActionController& m_Owner;
    };

    /// By index, because the array may have moved by the time that the handler returns.
    virtual void InvokeAction(int nodeIndex) = 0;

    virtual void RemoveNode(int nodeIndex, int lastNodeIndex) {
        m_ListenerToIndex.erase(m_Queue[nodeIndex].Listener);
        Retire(m_Queue[nodeIndex]);
        if (nodeIndex != lastNodeIndex) {
            m_Queue[nodeIndex] = std::move(m_Queue[lastNodeIndex]);
            m_Running[nodeIndex] = m_Running[lastNodeIndex];
            m_ListenerToIndex[m_Queue[nodeIndex].Listener] = nodeIndex;
        }
        m_Queue[lastNodeIndex] = {};
        m_Running[lastNodeIndex] = nullptr;
    }

    /// `invoke` gets the node's index and its handler. A final class passes its own call, which spares a
    /// virtual call for every node. Always inlined, with `DoPerform`, so that a pass compiled outside this
    /// library is as lean as one inside it.
    template <class Invoke>
    [[gnu::always_inline]] void PerformAll(Invoke invoke) {
        if (m_NeedResync)
            Resync();
        const Busy busy(*this);
        for (int i = m_UpperBound - 1; i >= 0; --i)
            DoPerform(i, invoke);
    }

    template <class Invoke>
    [[gnu::always_inline]] void DoPerform(int nodeIndex, Invoke invoke) {
        if (nodeIndex >= m_UpperBound)
            return;
        TAction* const action = m_Running[nodeIndex];
        if (!action)
            return;
        try {
            invoke(nodeIndex, *action);
        } catch (...) {
            LogFailure();
        }
    }

    /// The handlers, side by side in blocks that stay put: a pass over the nodes then reads them in order.
    /// First, so that it outlives every handler.
    std::pmr::unsynchronized_pool_resource m_HandlerMemory;
    std::vector<TNode> m_Queue = std::vector<TNode>(QueueInitLength);
    /// Each node's handler while it is in use, else null. Apart from the nodes, so that a per-frame pass
    /// reads one pointer for each handler rather than a whole node, and a long list with its handlers stays
    /// in the core's own cache.
    std::vector<TAction*> m_Running = std::vector<TAction*>(QueueInitLength);
    int m_UpperBound = 0; ///< The occupied nodes, with those that are marked as not in use.
    bool m_NeedResync = false;

private:
    int Length() const { return static_cast<int>(m_Queue.size()); }

    HandlerPtr<TAction> MakeHandler(TAction action) {
        std::pmr::polymorphic_allocator<TAction> allocator(&m_HandlerMemory);
        return HandlerPtr<TAction>(allocator.template new_object<TAction>(std::move(action)),
                                   {&m_HandlerMemory});
    }

    void Retire(TNode& node) {
        if (node.Action)
            m_Retired.push_back(std::move(node.Action));
    }

    [[gnu::cold]] static void LogFailure() {
        const Base::ErrorReport error = Base::Describe();
        Engine::Log::Error(error.message + "\r\n" + error.stackTrace);
    }

    std::unordered_map<Listener, int> m_ListenerToIndex;
    std::vector<HandlerPtr<TAction>> m_Retired;
    int m_BusyDepth = 0;
};

} // namespace Qor
