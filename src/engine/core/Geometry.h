#pragma once

#include "engine/core/Math.h"

#include <span>

namespace Engine {

/// `x` and `y` are the corner with the smallest coordinates.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }

    /// The two edges at `Max` are outside.
    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    bool operator==(const Rect&) const = default;
};

/// A box along the axes.
struct Bounds {
    Vec3 center;
    Vec3 size;

    static Bounds Between(Vec3 min, Vec3 max) { return {(min + max) / 2.0f, max - min}; }
    /// Empty, at the origin, for no points.
    static Bounds Around(std::span<const Vec3> points);

    Vec3 HalfSize() const { return size / 2.0f; }
    Vec3 Min() const { return center - HalfSize(); }
    Vec3 Max() const { return center + HalfSize(); }

    /// The smallest box along the axes that holds this one after `matrix`.
    Bounds Transformed(const Mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction = Axis::Forward; ///< Of length 1.

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

/// `vector` at length 1, or zero when it is too short to have a direction.
Vec3 DirectionOf(Vec3 vector);

inline float Clamp01(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}

} // namespace Engine
