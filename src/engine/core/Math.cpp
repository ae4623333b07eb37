/*
 * Converts rotations between quaternions, Euler degrees and matrices, and builds transforms.
 * `ToEuler` reads its angles from the matrix entries that the turn order in `FromEuler` produces,
 * so the two must change together.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace Engine {
namespace {

float WrapDegrees(double radians) {
    const auto degrees = static_cast<float>(glm::degrees(radians));
    const float wrapped = degrees < 0 ? degrees + 360 : degrees;
    // Rounding leaves a zero angle slightly negative, which must not read as a full turn.
    return wrapped > 359.9999f ? 0 : std::abs(wrapped);
}

} // namespace

Quat FromEuler(Vec3 degrees) {
    const Vec3 angles = glm::radians(degrees);
    return glm::angleAxis(angles.y, Axis::Up) * glm::angleAxis(angles.x, Axis::Right) *
           glm::angleAxis(angles.z, Axis::Forward);
}

Vec3 ToEuler(Quat rotation) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    // Never negative, so the X angle comes out in 0 to 90 or 270 to 360: a pitch of 120 returns as
    // 60, with Y and Z half a turn further.
    const double cosPitch = std::hypot(m[2].x, m[2].z);
    const float pitch = WrapDegrees(std::atan2(-m[2].y, cosPitch));
    // Here m[2].x and m[2].z are almost zero and would give noise for Y, so the X axis is read
    // instead.
    if (cosPitch < 1e-4)
        return {pitch, WrapDegrees(std::atan2(-m[0].z, m[0].x)), 0};
    return {pitch, WrapDegrees(std::atan2(m[2].x, m[2].z)), WrapDegrees(std::atan2(m[0].y, m[1].y))};
}

Quat LookAlong(Vec3 forward, Vec3 up) {
    // Negated so that a NaN length also leaves here.
    if (!(glm::length(forward) > 0))
        return {};
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    // `up` gives no sideways direction here, so X is a world axis with its part along Z removed.
    if (glm::length(x) < 1e-6f)
        x = glm::cross(z, glm::cross(std::abs(z.x) < 0.9f ? Axis::Right : Axis::Forward, z));
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Mat4 ComposeMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0),
            Vec4(position, 1)};
}

} // namespace Engine
