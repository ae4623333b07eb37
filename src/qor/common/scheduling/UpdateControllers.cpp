/*
 * Spreads the handlers over an interval: each pass runs as many nodes as the built-up time pays
 * for, starting where the last pass stopped and wrapping at the end. Each handler gets the time
 * since its own last call, which its node remembers.
 */
#include "qor/common/scheduling/UpdateControllers.h"

#include "engine/core/Clock.h"

using Engine::Clock;

namespace Qor {

void LoopNodeInterval::SetValue(const Qor::Listener& newListener, HandlerPtr<UpdateHandler> newAction,
                                bool isUsing) {
    LoopNode::SetValue(newListener, std::move(newAction), isUsing);
    LastUpdateTime = Clock::Time();
}

void IntervalUpdateController::Perform() {
    // Written as a negation so that NaN is refused as well. Without nodes the due share would
    // divide by zero.
    if (!(IntervalTime > 0) || m_UpperBound == 0)
        return;
    if (m_SplitPerformIndex >= m_UpperBound)
        m_SplitPerformIndex = 0;

    const Busy busy(*this);
    ++m_Pass;
    int end = m_SplitPerformIndex + TakeDueCount();
    // From index 6 of 8 with 3 due, the end is 9 and becomes 1: nodes 6 and 7 run, then node 0.
    if (end >= m_UpperBound) {
        // Against the count that the due share was reckoned on, before the handlers can add nodes.
        end -= m_UpperBound;
        while (m_SplitPerformIndex < m_UpperBound)
            PerformNext();
        m_SplitPerformIndex = 0;
        if (m_NeedResync)
            Resync();
        end = m_UpperBound > 0 ? end % m_UpperBound : 0;
    }
    while (m_SplitPerformIndex < end)
        PerformNext();
}

void IntervalUpdateController::InvokeAction(int nodeIndex) {
    const double now = Clock::Time();
    (*m_Queue[nodeIndex].Action)(static_cast<float>(now - m_Queue[nodeIndex].LastUpdateTime));
    if (nodeIndex < m_UpperBound)
        m_Queue[nodeIndex].LastUpdateTime = now;
}

int IntervalUpdateController::TakeDueCount() {
    const auto count = static_cast<float>(m_UpperBound);
    // With 8 nodes, an interval of 1 and frames of 0.3125, 2.5 nodes are due: 2 run and 0.0625
    // stays for the next pass, which makes 3 due. The cap holds a long frame to one round.
    m_PerformDeltaTime = std::min(IntervalTime, m_PerformDeltaTime + DeltaTime);
    const int due = static_cast<int>(std::max(0.0f, m_PerformDeltaTime / IntervalTime) * count);
    m_PerformDeltaTime -= IntervalTime * static_cast<float>(due) / count;
    return due;
}

void IntervalUpdateController::PerformNext() {
    DoPerform(m_SplitPerformIndex++, [this](int nodeIndex, UpdateHandler&) {
        // The wrap's compaction can move a node that ran earlier in this pass into the part still to run.
        if (std::exchange(m_Queue[nodeIndex].LastPass, m_Pass) != m_Pass)
            InvokeAction(nodeIndex);
    });
}

} // namespace Qor
