#include "qor/common/scheduling/FrameUpdateRegistry.h"

#include "base/Immortal.h"

namespace Qor {
namespace {

constexpr float LabelFadeSeconds = 2;

struct State {
    DeltaTimeUpdateController update;
    DeltaTimeUpdateController lateUpdate;
    DeltaTimeUpdateController fixedUpdate;
    IntervalUpdateController perSecondUpdate;
    LabelUpdateController labelUpdate;
    float labelTimer = 0;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

} // namespace

void FrameUpdateRegistry::RegisterUpdate(const Listener& listener, UpdateHandler handler) {
    GetState().update.AddAction(listener, std::move(handler));
}

void FrameUpdateRegistry::RegisterLateUpdate(const Listener& listener, UpdateHandler handler) {
    GetState().lateUpdate.AddAction(listener, std::move(handler));
}

void FrameUpdateRegistry::RegisterFixedUpdate(const Listener& listener, UpdateHandler handler) {
    GetState().fixedUpdate.AddAction(listener, std::move(handler));
}

void FrameUpdateRegistry::RegisterPerSecondUpdate(const Listener& listener, UpdateHandler handler) {
    GetState().perSecondUpdate.AddAction(listener, std::move(handler));
}

void FrameUpdateRegistry::RegisterLabelUpdate(const Listener& listener, LabelHandler handler) {
    GetState().labelUpdate.AddAction(listener, std::move(handler));
}

void FrameUpdateRegistry::UnregisterUpdate(const Listener& listener) {
    GetState().update.RemoveAction(listener);
}

void FrameUpdateRegistry::UnregisterLateUpdate(const Listener& listener) {
    GetState().lateUpdate.RemoveAction(listener);
}

void FrameUpdateRegistry::UnregisterFixedUpdate(const Listener& listener) {
    GetState().fixedUpdate.RemoveAction(listener);
}

void FrameUpdateRegistry::UnregisterPerSecondUpdate(const Listener& listener) {
    GetState().perSecondUpdate.RemoveAction(listener);
}

void FrameUpdateRegistry::UnregisterLabelUpdate(const Listener& listener) {
    GetState().labelUpdate.RemoveAction(listener);
}

DeltaTimeUpdateController& FrameUpdateRegistry::UpdateList() {
    return GetState().update;
}

DeltaTimeUpdateController& FrameUpdateRegistry::LateUpdateList() {
    return GetState().lateUpdate;
}

DeltaTimeUpdateController& FrameUpdateRegistry::FixedUpdateList() {
    return GetState().fixedUpdate;
}

void FrameUpdateRegistry::UpdatePerSecondAndLabels(float deltaTime) {
    Run(GetState().perSecondUpdate, deltaTime);
    UpdateLabel(deltaTime);
}

void FrameUpdateRegistry::UpdateLabel(float deltaTime) {
    LabelUpdateController& labels = GetState().labelUpdate;
    float& timer = GetState().labelTimer;
    timer += deltaTime;
    if (timer >= IntervalLabelUpdate) {
        timer = 0;
        labels.CurrentLabel = (labels.CurrentLabel + 1) % NumLabel;
    }
    Run(labels, std::min({timer, IntervalLabelUpdate - timer, LabelFadeSeconds}) / LabelFadeSeconds);
}

} // namespace Qor
