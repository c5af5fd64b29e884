#pragma once

#include "platform/engine/physics/Collider.h"

namespace vornel {

// A box of `size` (in the object's space) about `center`.
class BoxCollider final : public Collider {
public:
    const TypeInfo* Type() const override;
    Shape ShapeKind() const override { return Shape::Box; }
    Vector3 ScaledSize(const Vector3& lossyScale) const override;

    const Vector3& Size() const { return size_; }
    // Negative sizes count as their magnitude.
    void SetSize(const Vector3& size);

private:
    Vector3 size_ = Vector3::one;
};

}  // namespace vornel
