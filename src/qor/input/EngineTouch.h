#pragma once

#include "engine/input/Controls.h"
#include "qor/input/TrackedTouch.h"

namespace QorInput {

/// One finger of the device, from its landing to its lifting.
class EngineTouch final : public TrackedTouch {
public:
    explicit EngineTouch(const Engine::DeviceTouch& touch) : TrackedTouch(touch.fingerId) {}

    Engine::Vec2 scrollDelta() const override { return {}; }
    void AddPosition(Engine::Vec2 point) { mHistory.AddPoint(point); }

    void Reset() override {
        TrackedTouch::Reset();
        mFingerID = -1;
    }
};

} // namespace QorInput
