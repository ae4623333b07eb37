#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace QorInput {

enum class MapTouchState : std::int32_t { Touch = 0, Touching = 1, Release = 2 };

/// Where a touch began, was and is, in pixels from the bottom left of the screen.
class IMapTouchHistory {
public:
    virtual ~IMapTouchHistory() = default;

    /// False for a point too near to count as a move.
    virtual bool AddPoint(Engine::Vec2 pt) = 0;
    virtual void SetCurPos(Engine::Vec2 pt) = 0;
    /// The part of the last move that runs along a direction; all of it for the zero vector.
    virtual Engine::Vec2 GetDelta(Engine::Vec2 alongDir) const = 0;
    virtual void Clear() = 0;
    virtual Engine::Vec2 previous() const = 0;
    virtual Engine::Vec2 current() const = 0;
    virtual Engine::Vec2 startPosition() const = 0;
    virtual bool isMoved() const = 0;
};

/// A finger, or a mouse button that stands in for one. Its source keeps updating it. Main thread only.
class IMapTouch {
public:
    virtual ~IMapTouch() = default;

    virtual Engine::Vec2 position() const = 0;
    virtual Engine::Vec2 lastPosition() const = 0;
    /// Where it began.
    virtual Engine::Vec2 touchPosition() const = 0;
    virtual MapTouchState state() const = 0;
    virtual IMapTouchHistory& history() = 0;
    virtual bool isMoved() const = 0;
    virtual bool alive() const = 0;
    virtual void set_alive(bool value) = 0;
    virtual int fingerId() const = 0;
    virtual Engine::Vec2 scrollDelta() const = 0;
    /// Whether the UI keeps the world from taking this touch as a click, or as a drag.
    virtual bool blockUIClick() const = 0;
    virtual void set_blockUIClick(bool value) = 0;
    virtual bool blockUIDrag() const = 0;
    virtual void set_blockUIDrag(bool value) = 0;
    virtual void Reset() = 0;
};

class ITouch : public IMapTouch {
public:
    /// Whether the UI flags have been worked out.
    virtual bool debugFlagIsSet() const = 0;
    virtual void set_debugFlagIsSet(bool value) = 0;
    /// Whether the UI's ray cast hit anything.
    virtual bool debugUIObj() const = 0;
    virtual void set_debugUIObj(bool value) = 0;
};

} // namespace QorInput
