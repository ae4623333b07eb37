#pragma once

#include "qor/input/TrackedTouch.h"

namespace QorInput {

/// A mouse button as a finger. The same object serves every click of its button.
class TouchSimulator final : public TrackedTouch {
public:
    explicit TouchSimulator(int id) : TrackedTouch(id) {}

    /// Down, or scrolling.
    bool active() const { return m_Active; }
    void set_active(bool value) { m_Active = value; }
    Engine::Vec2 scrollDelta() const override { return m_ScrollDelta; }
    void set_scrollDelta(Engine::Vec2 value) { m_ScrollDelta = value; }

    void AddPosition(Engine::Vec2 point, MapTouchState) { mHistory.AddPoint(point); }

    void SetValueUpdateTime(float time) {
        mDeltaTime = mLastValueSetTime == 0 ? 0 : time - mLastValueSetTime;
        mLastValueSetTime = time;
    }

    /// The game time between the last two updates; 0 for the first of a press.
    float deltaTime() const { return mDeltaTime; }

    void Reset() override {
        TrackedTouch::Reset();
        mLastValueSetTime = 0;
    }

private:
    bool m_Active = false;
    Engine::Vec2 m_ScrollDelta;
    float mLastValueSetTime = 0;
    float mDeltaTime = 0;
};

} // namespace QorInput
