#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/camera/Ray.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/render/Bounds.h"

namespace vornel {

// A collision volume on a scene object, in the running engine's collision world while it is active and enabled.
// Its shape sits at `center` in the object's space and follows the object's position, rotation and lossy scale
// (taken at every fixed step, once per frame after Update, at Physics::SyncTransforms, and before every query when
// Physics::AutoSyncTransforms is set). Changing a collider's own members takes effect at the next query. A trigger
// collider reports overlaps (TriggerListener) instead of being solid; queries see it as TriggerQuery
// says.
class Collider : public Component {
public:
    enum class Shape : std::uint8_t { Box, Sphere, Capsule };

    ~Collider() override;
    const TypeInfo* Type() const override;

    void OnEnable() override;
    void OnDisable() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);

    // The world box around the shape as last taken into the collision world (its own box when not in the world).
    Bounds GetBounds() const;
    // This collider alone (rays starting inside it miss it).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The nearest point of the world box (the point itself inside it).
    Vector3 ClosestPointOnBounds(const Vector3& point) const;

    virtual Shape ShapeKind() const = 0;
    // The shape's size in world units for a lossy scale: box half extents; sphere radius in x; capsule radius in
    // x, half the distance between its cap centres in y, its axis (0 x, 1 y, 2 z) in z.
    virtual Vector3 ScaledSize(const Vector3& lossyScale) const = 0;

    // The world position and rotation of the shape.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;

protected:
    // Tells the collision world that the shape changed.
    void Changed();

private:
    friend class CollisionWorld;
    void* entry_ = nullptr;  // the world's record while in the world
    bool isTrigger_ = false;
    Vector3 center_;
};

}  // namespace vornel
