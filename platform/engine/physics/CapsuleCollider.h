#pragma once

#include <cstdint>

#include "platform/engine/physics/Collider.h"

namespace vornel {

// A capsule about `center` along an axis of the object (`direction`: 0 x, 1 y, 2 z): `height` from end to end,
// caps of `radius`. A height below twice the radius makes it a sphere. The axis scale scales the height, the
// larger of the other two the radius.
class CapsuleCollider final : public Collider {
public:
    const TypeInfo* Type() const override;
    Shape ShapeKind() const override { return Shape::Capsule; }
    Vector3 ScaledSize(const Vector3& lossyScale) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    std::int32_t Direction() const { return direction_; }
    // 0, 1 or 2; other values are refused with an error log.
    void SetDirection(std::int32_t direction);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::int32_t direction_ = 1;
};

}  // namespace vornel
