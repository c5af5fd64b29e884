#pragma once

#include "platform/engine/physics/Collider.h"

namespace vornel {

// A sphere of `radius` about `center`; a non-uniform scale scales it by its largest axis.
class SphereCollider final : public Collider {
public:
    const TypeInfo* Type() const override;
    Shape ShapeKind() const override { return Shape::Sphere; }
    Vector3 ScaledSize(const Vector3& lossyScale) const override;

    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace vornel
