#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// World space has X to the right, Y up and Z forward, in metres. Vectors start as zero, rotations and
/// matrices as the identity.
namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
} // namespace Axis

/// Turns about Z, then X, then Y, in degrees.
Quat FromEuler(Vec3 degrees);

/// Each angle in [0, 360). Looking straight up or down, the whole remaining turn is given to Y.
Vec3 ToEuler(Quat rotation);

/// The rotation whose Z axis points along `forward`; the identity for a zero vector.
Quat LookAlong(Vec3 forward, Vec3 up = Axis::Up);

/// Scales, then rotates, then moves.
Mat4 ComposeMatrix(Vec3 position, Quat rotation, Vec3 scale);

inline Vec3 TransformPoint(const Mat4& matrix, Vec3 point) {
    return matrix * Vec4(point, 1);
}

} // namespace Engine
