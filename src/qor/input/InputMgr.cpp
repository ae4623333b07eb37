#include "qor/input/InputMgr.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "qor/input/HandlerTable.h"
#include "qor/input/InputUtils.h"
#include "qor/input/TouchManager.h"

using namespace Engine;

namespace QorInput {
namespace {

struct State {
    HandlerTable<Vec3, Vec2, int, int> m_MouseWheelFunc;
    HandlerTable<const std::vector<DeviceTouch>&> m_MultiPointTouchFunc;
    HandlerTable<const DeviceTouch&> m_PointDownFunc;
    std::vector<DeviceTouch> m_Touches;
    float m_LastIdleTime = 0;
    Base::Event<> m_OnReturnClick;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

void NoteActivity() {
    GetState().m_LastIdleTime = static_cast<float>(Clock::RealTime());
}

int StateOf(Button button) {
    if (Controls::WentDown(button))
        return ButtonState::Pressed;
    if (Controls::IsHeld(button))
        return ButtonState::Held;
    return Controls::WentUp(button) ? ButtonState::Released : ButtonState::Idle;
}

void DispatchMouse(const State& state) {
    const Vec2 position = Controls::MousePosition();
    for (const Button button : {Button::LeftMouse, Button::RightMouse, Button::MiddleMouse}) {
        const int buttonState = StateOf(button);
        if (buttonState != ButtonState::Idle)
            NoteActivity();
        state.m_MouseWheelFunc.CallUntilConsumed(Vec3(position, 0), Controls::Wheel(),
                                                 static_cast<int>(button), buttonState);
        if (button == Button::LeftMouse && buttonState == ButtonState::Pressed)
            state.m_PointDownFunc.CallAll({0, position, {}, FingerPhase::Began});
    }
}

void DispatchTouches(State& state) {
    const std::span<const DeviceTouch> touches = Controls::Touches();
    state.m_Touches.assign(touches.begin(), touches.end());
    state.m_MultiPointTouchFunc.CallUntilConsumed(state.m_Touches);
    if (touches.size() == 1 && touches[0].phase == FingerPhase::Began)
        state.m_PointDownFunc.CallAll(touches[0]);
    if (!touches.empty())
        NoteActivity();
}

} // namespace

void InputMgr::Init() {
    State& state = GetState();
    state.m_MouseWheelFunc.Clear();
    state.m_MultiPointTouchFunc.Clear();
    state.m_PointDownFunc.Clear();
    state.m_Touches.clear();
    NoteActivity();
    TouchManager::Init();
}

void InputMgr::Update() {
    State& state = GetState();
    state.m_Touches.clear();
    if (InputUtils::IsGooglePC() || !Application::Facts().isMobile)
        DispatchMouse(state);
    else
        DispatchTouches(state);
    if (Controls::WentDown(Button::Escape))
        state.m_OnReturnClick.Raise();
}

void InputMgr::RegisterMultiPointTouch(const std::string& id, MultiPointHandler handler) {
    GetState().m_MultiPointTouchFunc.Set(id, std::move(handler));
}

void InputMgr::RegisterSinglePointTouch(const std::string& id, SinglePointHandler handler) {
    GetState().m_PointDownFunc.Set(id, std::move(handler));
}

void InputMgr::ResisterMouseWheel(const std::string& id, MouseHandler handler) {
    GetState().m_MouseWheelFunc.Set(id, std::move(handler));
}

void InputMgr::UnRegisterMultiPointTouch(const std::string& id) {
    GetState().m_MultiPointTouchFunc.Remove(id);
}

void InputMgr::UnRegisterSinglePointTouch(const std::string& id) {
    GetState().m_PointDownFunc.Remove(id);
}

void InputMgr::UnResisterMouseWheel(const std::string& id) {
    GetState().m_MouseWheelFunc.Remove(id);
}

Base::Event<>& InputMgr::OnReturnClick() {
    return GetState().m_OnReturnClick;
}

float InputMgr::LastIdleTime() {
    return GetState().m_LastIdleTime;
}

int InputMgr::TouchCount() {
    return static_cast<int>(GetState().m_Touches.size());
}

} // namespace QorInput
