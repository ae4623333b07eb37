#include "qor/input/InputSimulator.h"

#include "engine/core/Clock.h"
#include "qor/input/InputMgr.h"

#include <algorithm>

using namespace Engine;

namespace QorInput {
namespace {

constexpr int FingerCount = 3;
constexpr int WheelFinger = 2;

} // namespace

InputSimulator::InputSimulator() {
    for (int id = 0; id < FingerCount; ++id)
        mTouches.push_back(std::make_shared<TouchSimulator>(id));
}

void InputSimulator::RegisterTouch() {
    InputMgr::ResisterMouseWheel("InputSimulator",
                                 std::bind_front(&InputSimulator::ActionTouchState, shared_from_this()));
}

bool InputSimulator::ActionTouchState(Vec3 mousePosition, Vec2 scrollDelta, int fingerID, int touchState) {
    if (fingerID == 0)
        BeginFrame();

    const std::shared_ptr<TouchSimulator>& touch = At(mTouches, fingerID);
    ApplyButton(*touch, mousePosition, touchState);
    if (fingerID == WheelFinger && scrollDelta.y != 0)
        ApplyScroll(*touch, mousePosition, scrollDelta);
    if (touch->active())
        mValidTouches.push_back(touch);
    return false;
}

void InputSimulator::BeginFrame() {
    for (const int id : mPendingTouches) {
        At(mTouches, id)->Reset();
        At(mTouches, id)->set_active(false);
    }
    mPendingTouches.clear();
    mValidTouches.clear();
    mTouches[WheelFinger]->set_scrollDelta({});
}

void InputSimulator::ApplyButton(TouchSimulator& touch, Vec2 position, int buttonState) {
    switch (buttonState) {
    case ButtonState::Pressed:
        touch.set_state(MapTouchState::Touch);
        touch.set_active(true);
        break;
    case ButtonState::Held: touch.set_state(MapTouchState::Touching); break;
    case ButtonState::Released:
        touch.set_state(MapTouchState::Release);
        EndAfterThisFrame(touch);
        break;
    default: return;
    }
    touch.SetValueUpdateTime(static_cast<float>(Clock::Time()));
    touch.AddPosition(position, touch.state());
}

void InputSimulator::ApplyScroll(TouchSimulator& touch, Vec2 position, Vec2 scrollDelta) {
    touch.set_active(true);
    touch.set_scrollDelta(scrollDelta);
    touch.AddPosition(position, touch.state());
    EndAfterThisFrame(touch);
}

void InputSimulator::EndAfterThisFrame(const TouchSimulator& touch) {
    if (std::ranges::find(mPendingTouches, touch.fingerId()) == mPendingTouches.end())
        mPendingTouches.push_back(touch.fingerId());
}

} // namespace QorInput
