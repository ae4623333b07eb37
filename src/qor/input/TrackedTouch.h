/*
 * Holds the part of a touch that does not depend on where it comes from. Subclasses feed points
 * into the protected history, and the positions and movement are read back from it. The UI flags
 * are only stored here: TouchManager works them out and sets them.
 */
#pragma once

#include "qor/input/TouchHistory.h"

namespace QorInput {

/// What real and simulated fingers share: an id, a state, a history and the UI flags.
class TrackedTouch : public ITouch {
public:
    // After a Reset, and until a point is added, all three positions are (0, 0).
    Engine::Vec2 position() const override { return mHistory.current(); }
    Engine::Vec2 lastPosition() const override { return mHistory.previous(); }
    Engine::Vec2 touchPosition() const override { return mHistory.startPosition(); }
    IMapTouchHistory& history() override { return mHistory; }
    bool isMoved() const override { return mHistory.isMoved(); }
    int fingerId() const override { return mFingerID; }

    MapTouchState state() const override { return m_State; }
    void set_state(MapTouchState value) { m_State = value; }
    bool alive() const override { return m_Alive; }
    void set_alive(bool value) override { m_Alive = value; }
    bool blockUIClick() const override { return m_BlockUIClick; }
    void set_blockUIClick(bool value) override { m_BlockUIClick = value; }
    bool blockUIDrag() const override { return m_BlockUIDrag; }
    void set_blockUIDrag(bool value) override { m_BlockUIDrag = value; }
    bool debugFlagIsSet() const override { return m_DebugFlagIsSet; }
    void set_debugFlagIsSet(bool value) override { m_DebugFlagIsSet = value; }
    bool debugUIObj() const override { return m_DebugUIObj; }
    void set_debugUIObj(bool value) override { m_DebugUIObj = value; }

    // Readies the object for another press: the next point becomes its start, and TouchManager
    // will work out the UI flags anew. The state, the alive mark and the old UI flags are left as
    // they are.
    void Reset() override {
        mHistory.Clear();
        m_DebugFlagIsSet = false;
    }

protected:
    explicit TrackedTouch(int fingerId) : mFingerID(fingerId) {}

    // A step of exactly 2 pixels is still jitter, since TouchHistory asks for a squared length
    // above 4.
    static constexpr float JitterPixels = 2;

    TouchHistory mHistory{JitterPixels};
    int mFingerID;

private:
    MapTouchState m_State = MapTouchState::Touch;
    bool m_Alive = false;
    bool m_BlockUIClick = false;
    bool m_BlockUIDrag = false;
    // While this is false, the two block flags and the UI object mark may still be those of an
    // earlier press.
    bool m_DebugFlagIsSet = false;
    bool m_DebugUIObj = false;
};

} // namespace QorInput
