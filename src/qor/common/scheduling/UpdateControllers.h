#pragma once

#include "qor/common/scheduling/LoopActionController.h"

#include <functional>

namespace Qor {

using UpdateHandler = std::function<void(float deltaTime)>;
using LabelHandler = std::function<void(float weight, int label)>;

/// Calls every handler with `DeltaTime`.
class DeltaTimeUpdateController final : public LoopActionController<UpdateHandler, LoopNode<UpdateHandler>> {
public:
    /// Here rather than in the library, so that the pass is compiled into the code that calls it.
    void Perform() override {
        // Read once for the pass: a member would be read again after every handler, which may change it.
        PerformAll([deltaTime = DeltaTime](int, UpdateHandler& handler) { handler(deltaTime); });
    }

    float DeltaTime = 0;

private:
    void InvokeAction(int nodeIndex) override { (*m_Queue[nodeIndex].Action)(DeltaTime); }
};

/// Calls every handler with a weight and a label.
class LabelUpdateController final : public LoopActionController<LabelHandler, LoopNode<LabelHandler>> {
public:
    float DeltaTime = 0; ///< The weight.
    int CurrentLabel = 0;

private:
    void InvokeAction(int nodeIndex) override { (*m_Queue[nodeIndex].Action)(DeltaTime, CurrentLabel); }
};

struct LoopNodeInterval : LoopNode<UpdateHandler> {
    void SetValue(const Qor::Listener& newListener, HandlerPtr<UpdateHandler> newAction, bool isUsing);

    double LastUpdateTime = 0;
    std::uint64_t LastPass = 0; ///< The controller's pass in which the handler last ran.
};

/// Spreads its handlers over `IntervalTime`, first to last, and tells each the game time since its last call.
class IntervalUpdateController final : public LoopActionController<UpdateHandler, LoopNodeInterval> {
public:
    void Perform() override;

    float IntervalTime = 1;
    float DeltaTime = 0;

private:
    void InvokeAction(int nodeIndex) override;

    /// How many nodes the time that has built up pays for.
    int TakeDueCount();
    void PerformNext();

    float m_PerformDeltaTime = 0;
    int m_SplitPerformIndex = 0;
    std::uint64_t m_Pass = 0;
};

} // namespace Qor
