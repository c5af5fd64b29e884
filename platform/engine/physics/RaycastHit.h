#pragma once

#include <memory>

#include "platform/core/Vector3.h"

namespace vornel {

class Collider;
class Transform;

// Where a ray met a collider: the point, the surface normal there (unit length, facing the ray), and the distance
// along the ray.
struct RaycastHit {
    using IsValueType = void;

    std::shared_ptr<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    // The collider's transform; null without a collider.
    std::shared_ptr<Transform> GetTransform() const;
};

}  // namespace vornel
