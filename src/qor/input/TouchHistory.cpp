/*
 * Turns a stream of points into a start, a previous and a current position, from which movement is
 * read.
 */
#include "qor/input/TouchHistory.h"

#include "engine/core/Geometry.h"

using namespace Engine;

namespace QorInput {
namespace {

bool IsZero(Vec2 vector) {
    return glm::dot(vector, vector) < 9.99999944e-11f;
}

} // namespace

bool TouchHistory::AddPoint(Vec2 pt) {
    if (IsZero(mStartPosition))
        mStartPosition = pt;

    const bool isFirst = IsZero(mPrevious);
    const Vec2 step = pt - mPrevious;
    const bool isMove = !isFirst && glm::dot(step, step) > mMinDistance * mMinDistance;
    // Jitter sets both positions to the new point, so the delta is zero. With a distance of 2, the
    // points (100, 100), (101, 100) and (105, 100) give no delta, no delta and then (4, 0).
    mPrevious = isMove ? mCurrent : pt;
    mCurrent = pt;
    return isFirst || isMove;
}

Vec2 TouchHistory::GetDelta(Vec2 alongDir) const {
    const Vec2 delta = mCurrent - mPrevious;
    if (IsZero(alongDir))
        return delta;
    const Vec2 direction = DirectionOf(Vec3(alongDir, 0));
    return direction * glm::dot(delta, direction);
}

bool TouchHistory::isMoved() const {
    return !IsZero(mCurrent - mPrevious);
}

} // namespace QorInput
