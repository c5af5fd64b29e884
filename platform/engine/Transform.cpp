/*
 * Stores an object's position, rotation and scale relative to its parent and derives world values
 * by recursing up the parents on each call. Nothing is cached, so a moved parent shows in its
 * descendants at once. World setters convert through the parent and store local values. The
 * hierarchy itself lives in the scene objects and the scene's roots, which SetParent and
 * SetSiblingIndex change by Unlink followed by Link. Without a scene object, hierarchy queries
 * give null, 0 or false.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace vornel {
namespace {

// An axis scaled to about zero cannot be inverted, so it yields 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

Vector3 DivideScale(const Vector3& a, const Vector3& b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}

}  // namespace

const TypeInfo* Transform::Type() const { return TypeRegistry::Instance().Find<Transform>(); }

std::shared_ptr<Transform> Transform::Parent() const {
    auto owner = GetSceneObject();
    if (!owner || !owner->parent_) return nullptr;
    return owner->parent_->GetTransform();
}

// The checks come first, so a refused call leaves the hierarchy untouched. After them the world
// pose is read, the object is relinked and the local values are worked out against the new parent.
void Transform::SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays) {
    auto owner = GetSceneObject();
    if (!owner || owner->destroying_) return;
    auto newParent = parent ? parent->GetSceneObject() : nullptr;
    // A non-null parent whose object is gone or being destroyed is an error, not a request to
    // become a root.
    if (parent && (!newParent || newParent->destroying_)) {
        EngineLog::LogError("\"" + owner->Name() + "\" cannot be moved below a destroyed object");
        return;
    }
    // Climbs from the new parent to its root. Meeting the owner on the way, or at the start, means
    // the link would close a cycle, and the loops that follow parent_ would never end.
    for (const SceneObject* o = newParent.get(); o; o = o->parent_) {
        if (o != owner.get()) continue;
        EngineLog::LogError("\"" + owner->Name() + "\" cannot be moved into its own subtree");
        return;
    }
    // Already in place, so the sibling order stays as it is. An object with neither parent nor
    // scene_ goes on to Link even when the new parent is null.
    if (newParent.get() == owner->parent_ && (newParent || owner->scene_)) return;

    // Read before Unlink, because these values depend on the old chain of parents.
    Vector3 position = Position();
    Quaternion rotation = Rotation();
    Vector3 scale = LossyScale();
    Scene* scene = nullptr;
    if (!newParent) {
        auto current = owner->GetScene();
        scene = current ? current.get() : nullptr;
    }
    owner->Unlink();
    owner->Link(newParent.get(), scene);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        auto p = Parent();
        // Divides axis by axis: a world scale of 2 below a parent of lossy scale 4 becomes a local
        // scale of 0.5.
        localScale_ = p ? DivideScale(scale, p->LossyScale()) : scale;
    }
    // Comes last, when the links and the local values are both final.
    owner->RefreshActivity();
}

std::shared_ptr<Transform> Transform::Root() const {
    auto owner = GetSceneObject();
    if (!owner) return nullptr;
    const SceneObject* root = owner.get();
    while (root->parent_) root = root->parent_;
    return root->GetTransform();
}

int Transform::ChildCount() const {
    auto owner = GetSceneObject();
    return owner ? static_cast<int>(owner->children_.size()) : 0;
}

std::shared_ptr<Transform> Transform::GetChild(int index) const {
    auto owner = GetSceneObject();
    if (!owner || index < 0 || index >= static_cast<int>(owner->children_.size())) return nullptr;
    return owner->children_[static_cast<std::size_t>(index)]->GetTransform();
}

std::shared_ptr<Transform> Transform::Find(const std::string& nameOrPath) const {
    auto owner = GetSceneObject();
    auto found = owner ? owner->FindChild(nameOrPath) : nullptr;
    return found ? found->GetTransform() : nullptr;
}

// The climb starts at the owner itself, so an object counts as a child of itself.
bool Transform::IsChildOf(const std::shared_ptr<Transform>& ancestor) const {
    auto owner = GetSceneObject();
    auto other = ancestor ? ancestor->GetSceneObject() : nullptr;
    if (!owner || !other) return false;
    for (const SceneObject* o = owner.get(); o; o = o->parent_)
        if (o == other.get()) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    auto owner = GetSceneObject();
    if (!owner) return 0;
    // Siblings are the parent's children or, for an object without a parent, the scene's roots. An
    // object with neither reports 0, the same as a first sibling.
    const auto* list = owner->parent_ ? &owner->parent_->children_ : owner->scene_ ? &owner->scene_->roots_ : nullptr;
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), owner);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto owner = GetSceneObject();
    if (!owner || (!owner->parent_ && !owner->scene_)) return;
    // Parent and scene are saved before Unlink so the object can be linked back to the same place
    // in the hierarchy, with just its index changed.
    SceneObject* parent = owner->parent_;
    Scene* scene = owner->scene_;
    owner->Unlink();
    owner->Link(parent, scene, std::max(index, 0));
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Passes an index past the end and leaves it to Link to treat that as the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void Transform::DetachChildren() {
    auto owner = GetSceneObject();
    if (!owner) return;
    // Loops over a copy, because each SetParent call takes the child out of children_. The
    // children become roots and keep their world pose.
    for (const auto& child : std::vector(owner->children_)) child->GetTransform()->SetParent(nullptr, true);
}

Vector3 Transform::Position() const {
    auto p = Parent();
    // The local position is a point in the parent's space: with an unrotated root parent at x = 10
    // and scale 2, a local x of 1 lies at world x = 12.
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    auto p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    auto p = Parent();
    // The parent's rotation stands on the left, so the local one is applied first. Normalizing at
    // each level keeps rounding errors from growing along a deep chain.
    return p ? Quaternion::Normalize(p->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    auto p = Parent();
    Quaternion r = Quaternion::Normalize(rotation);
    // Solves parent * local = world for the local rotation, the reverse of Rotation().
    localRotation_ = p ? Quaternion::Normalize(Quaternion::Inverse(p->Rotation()) * r) : r;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    auto p = Parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

void Transform::SetForward(const Vector3& direction) {
    // A direction of almost no length has no heading, so the rotation is kept.
    if (direction.sqrMagnitude() < Vector3::kEpsilonNormalSqrt) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scales, then rotates, then moves into the parent's space; InverseTransformPoint has to undo
    // these in the opposite order.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, point) + localPosition_;
    auto p = Parent();
    return p ? p->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    auto p = Parent();
    // The parents are undone first, from the root down, and this transform's own values last.
    Vector3 inParent = p ? p->InverseTransformPoint(point) : point;
    return DivideScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, vector);
    auto p = Parent();
    return p ? p->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    auto p = Parent();
    Vector3 inParent = p ? p->InverseTransformVector(vector) : vector;
    return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - Position();
    if (direction.sqrMagnitude() < Vector3::kEpsilonNormalSqrt) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// Uses the target's position at the moment of the call; later moves are not followed.
void Transform::LookAt(const std::shared_ptr<Transform>& target, const Vector3& worldUp) {
    if (IsNull(target)) return;
    LookAt(target->Position(), worldUp);
}

// Both cases add an offset in world space. Self turns the offset by the object's rotation but does
// not scale it, so a step of 1 stays 1 unit long on an object scaled by 2.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + translation);
    else
        SetPosition(Position() + TransformDirection(translation));
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulerAngles);
    // Multiplying on the right turns about the object's own axes and needs no parent. Multiplying
    // the world rotation on the left turns about the world axes, and SetRotation converts the
    // result back to local.
    if (relativeTo == Space::Self)
        localRotation_ = Quaternion::Normalize(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        localRotation_ = Quaternion::Normalize(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

}  // namespace vornel
