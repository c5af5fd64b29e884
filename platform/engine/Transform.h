#pragma once

#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"

namespace vornel {

enum class Space : std::int32_t { World = 0, Self = 1 };

// Position, rotation and scale of a scene object relative to its parent, and the object's place in the
// hierarchy. Every scene object has exactly one; it cannot be disabled or removed on its own.
// Left-handed, y up; Euler angles in degrees, applied z, then x, then y. The lossy scale is the product of the
// local scales, which is exact unless a rotated parent is scaled non-uniformly.
class Transform final : public Component {
public:
    const TypeInfo* Type() const override;
    bool CanDisable() const override { return false; }

    // Hierarchy.
    std::shared_ptr<Transform> Parent() const;
    // Re-parents below parent (to a root of the object's scene when null). With worldPositionStays the world
    // position, rotation and (as far as possible) scale are kept, else the local values. Refuses (error log)
    // a parent inside the object's own subtree or in a destroyed object.
    void SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays = true);
    std::shared_ptr<Transform> Root() const;
    int ChildCount() const;
    // Null when the index is out of range.
    std::shared_ptr<Transform> GetChild(int index) const;
    // A child by name, or a descendant by a path of names ("a/b"); inactive ones included.
    std::shared_ptr<Transform> Find(const std::string& nameOrPath) const;
    bool IsChildOf(const std::shared_ptr<Transform>& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // Local values.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = Quaternion::Normalize(q); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }

    // World values.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 LossyScale() const;
    Vector3 Forward() const { return Rotation() * Vector3::forward; }
    void SetForward(const Vector3& direction);
    Vector3 Right() const { return Rotation() * Vector3::right; }
    Vector3 Up() const { return Rotation() * Vector3::up; }

    // Between local and world space: points use position, rotation and scale; directions only rotation;
    // vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Turns the forward axis toward a world point; nothing happens when the point is the position.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const std::shared_ptr<Transform>& target, const Vector3& worldUp = Vector3::up);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);

private:
    friend class SceneObject;

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
};

}  // namespace vornel
