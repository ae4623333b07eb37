#pragma once

#include "qor/input/ITouch.h"

namespace QorInput {

/// A history that ignores jitter: a point within `minDistance` of the previous one is no move. The point
/// (0, 0) stands for none.
class TouchHistory final : public IMapTouchHistory {
public:
    explicit TouchHistory(float minDistance) : mMinDistance(minDistance) {}

    bool AddPoint(Engine::Vec2 pt) override;
    void SetCurPos(Engine::Vec2 pt) override { mCurrent = pt; }
    Engine::Vec2 GetDelta(Engine::Vec2 alongDir) const override;
    void Clear() override { mPrevious = mCurrent = mStartPosition = {}; }
    Engine::Vec2 previous() const override { return mPrevious; }
    Engine::Vec2 current() const override { return mCurrent; }
    Engine::Vec2 startPosition() const override { return mStartPosition; }
    bool isMoved() const override;

private:
    Engine::Vec2 mPrevious;
    Engine::Vec2 mCurrent;
    Engine::Vec2 mStartPosition;
    float mMinDistance;
};

} // namespace QorInput
