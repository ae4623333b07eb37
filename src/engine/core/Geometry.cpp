/*
 * Builds and transforms boxes along the axes, and brings vectors to length 1.
 */
#include "engine/core/Geometry.h"

namespace Engine {

Bounds Bounds::Around(std::span<const Vec3> points) {
    if (points.empty())
        return {};
    // Starts from a real point; starting from zero would pull the origin into every box.
    Vec3 min = points.front();
    Vec3 max = min;
    for (const Vec3& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Between(min, max);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // Without the absolute values, opposite signs could cancel and shrink the box. A quarter turn
    // about z takes size (2, 1, 1) to (1, 2, 1).
    const glm::mat3 reach(glm::abs(Vec3(matrix[0])), glm::abs(Vec3(matrix[1])), glm::abs(Vec3(matrix[2])));
    return {TransformPoint(matrix, center), reach * size};
}

Vec3 DirectionOf(Vec3 vector) {
    const float length = glm::length(vector);
    // Also keeps a zero vector from being divided by 0.
    return length > 1e-5f ? vector / length : Vec3(0);
}

} // namespace Engine
