/*
 * Converts vectors, rotations and poses between the engine's types and Bullet's; mind the order of
 * a quaternion, as Bullet's constructor takes w last and Quat takes it first.
 */
#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace Engine::Bullet {

inline btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform({rotation.x, rotation.y, rotation.z, rotation.w}, ToBullet(position));
}

inline Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

} // namespace Engine::Bullet
