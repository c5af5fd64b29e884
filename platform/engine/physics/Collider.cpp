/*
 * Ties colliders to the collision world and works out their size there. Enabling adds a collider
 * to the current world; disabling or destroying removes it from the world that holds it. Setters
 * that alter the shape store the value and call Changed, which marks the collider in its world.
 * ScaledSize packs each shape into one vector with its own layout, and GetBounds unpacks it, so
 * the two must change together.
 */
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CollisionWorld.h"
#include "platform/engine/physics/SphereCollider.h"

namespace vornel {

namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// The derived part is already gone at this point, so Remove must not rely on the collider's
// virtual methods, such as ShapeKind or ScaledSize.
Collider::~Collider() {
    // Destroyed without being disabled: its world forgets it.
    if (auto* world = CollisionWorld::Of(*this)) world->Remove(*this);
}

const TypeInfo* Collider::Type() const { return TypeRegistry::Instance().Find<Collider>(); }

void Collider::OnEnable() { CollisionWorld::Current().Add(*this); }

void Collider::OnDisable() {
    if (auto* world = CollisionWorld::Of(*this)) world->Remove(*this);
}

// Does nothing for a collider in no world, so properties can be set freely before it is enabled.
void Collider::Changed() {
    if (auto* world = CollisionWorld::Of(*this)) world->MarkChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    Changed();
}

Vector3 Collider::WorldCenter() const {
    auto t = GetTransform();
    return t ? t->TransformPoint(center_) : center_;
}

Quaternion Collider::WorldRotation() const {
    auto t = GetTransform();
    return t ? t->Rotation() : Quaternion::identity;
}

// Prefers the box its world holds and computes one from the transform only when there is none.
Bounds Collider::GetBounds() const {
    Vector3 lo, hi;
    Bounds b;
    if (auto* world = CollisionWorld::Of(*this); world && world->WorldBox(*this, lo, hi)) {
        b.SetMinMax(lo, hi);
        return b;
    }
    // Not in the world: the box of the shape as the transform places it now.
    auto t = GetTransform();
    // ScaledSize expects scales that are not negative; the magnitude keeps a mirrored object's
    // size positive.
    const Vector3 size = ScaledSize(t ? Abs(t->LossyScale()) : Vector3::one);
    Vector3 half;
    switch (ShapeKind()) {
        case Shape::Box:
            half = size;
            break;
        case Shape::Sphere:
            half = {size.x, size.x, size.x};
            break;
        case Shape::Capsule: {
            // x is the radius, y half the straight part and z the axis number. The default capsule
            // (radius 0.5, height 2, axis y) at scale 1 gives 0.5, 0.5, 1, so half becomes (0.5,
            // 1, 0.5).
            half = {size.x, size.x, size.x};
            const int axis = static_cast<int>(size.z);
            (axis == 0 ? half.x : axis == 1 ? half.y : half.z) += size.y;
            break;
        }
    }
    const Quaternion r = WorldRotation();
    b = Bounds(WorldCenter(), Vector3::zero);
    // Starts from a point at the centre and grows to take in all eight turned corners. A cube with
    // half size 0.5 turned 45° about y reaches 0.707 along x and z.
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(WorldCenter() +
                      r * Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z));
    return b;
}

// A collider in no world is never hit.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    auto* world = CollisionWorld::Of(*this);
    return world && world->RaycastOne(*this, ray, maxDistance, &hit);
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& point) const { return GetBounds().ClosestPoint(point); }

const TypeInfo* BoxCollider::Type() const { return TypeRegistry::Instance().Find<BoxCollider>(); }

// Half sizes, as GetBounds expects: size 2 at scale 3 gives 3.
Vector3 BoxCollider::ScaledSize(const Vector3& s) const { return Vector3::Scale(Abs(size_), s) * 0.5f; }

void BoxCollider::SetSize(const Vector3& size) {
    size_ = Abs(size);
    Changed();
}

const TypeInfo* SphereCollider::Type() const { return TypeRegistry::Instance().Find<SphereCollider>(); }

// The largest scale counts, so the sphere stays round: radius 0.5 at scale (1, 3, 2) gives 1.5.
// Only x carries a value.
Vector3 SphereCollider::ScaledSize(const Vector3& s) const {
    return {std::fabs(radius_) * std::max({s.x, s.y, s.z}), 0, 0};
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    Changed();
}

const TypeInfo* CapsuleCollider::Type() const { return TypeRegistry::Instance().Find<CapsuleCollider>(); }

Vector3 CapsuleCollider::ScaledSize(const Vector3& s) const {
    const float axisScale = direction_ == 0 ? s.x : direction_ == 1 ? s.y : s.z;
    const float sideScale = direction_ == 0   ? std::max(s.y, s.z)
                            : direction_ == 1 ? std::max(s.x, s.z)
                                              : std::max(s.x, s.y);
    const float radius = std::fabs(radius_) * sideScale;
    // Half the straight part between the caps. Height 0.6 with radius 0.5 would give -0.2, and the
    // floor at 0 turns that into a sphere.
    const float half = std::max(0.0f, std::fabs(height_) * axisScale * 0.5f - radius);
    return {radius, half, static_cast<float>(direction_)};
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::fabs(height);
    Changed();
}

// A refused value leaves the axis as it was, so direction_ stays within 0..2, which ScaledSize and
// GetBounds rely on.
void CapsuleCollider::SetDirection(std::int32_t direction) {
    if (direction < 0 || direction > 2) {
        EngineLog::LogError("CapsuleCollider.direction must be 0 (x), 1 (y) or 2 (z), not " +
                            std::to_string(direction));
        return;
    }
    direction_ = direction;
    Changed();
}

}  // namespace vornel
