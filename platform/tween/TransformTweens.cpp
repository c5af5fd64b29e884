/*
 * Builds the tweens that move, turn and scale a transform. The plain ones give Bound a getter and
 * a setter for one property together with the end value; turns to a point, jumps, punches and
 * shakes go to the Create of their own classes. The class itself keeps no state.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"

namespace vornel::tween {

// The lambdas hold a raw pointer, so they do not keep the transform alive; the shared pointer
// passed to Bound is what ties the tween to it. t is followed only when a lambda runs, not while
// the tween is built.
std::shared_ptr<Vector3Tween> TransformTweens::MoveTo(const Ptr& transform, const Vector3& end, float duration) {
    Transform* t = transform.get();
    return Vector3Tween::Bound(
        transform, [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration);
}

std::shared_ptr<Vector3Tween> TransformTweens::LocalMoveTo(const Ptr& transform, const Vector3& end, float duration) {
    Transform* t = transform.get();
    return Vector3Tween::Bound(
        transform, [t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end, duration);
}

std::shared_ptr<Vector3Tween> TransformTweens::ScaleTo(const Ptr& transform, const Vector3& end, float duration) {
    Transform* t = transform.get();
    return Vector3Tween::Bound(
        transform, [t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration);
}

// From (0, 0, 0) to (0, 270, 0) the Euler path sweeps 270 degrees, while the shortest path turns
// 90 the other way. The Euler path blends the angles as plain numbers, so from 350 to 10 it runs
// back through 340 degrees. The two paths use different tween types, hence the common base as the
// return type.
std::shared_ptr<Tween> TransformTweens::RotateTo(const Ptr& transform, const Vector3& euler, float duration,
                                                 RotationPath path) {
    Transform* t = transform.get();
    if (path == RotationPath::Euler)
        return Vector3Tween::Bound(
            transform, [t] { return t->EulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); }, euler, duration);
    return QuaternionTween::Bound(
        transform, [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, Quaternion::Euler(euler),
        duration);
}

// The same choice as in RotateTo, but read and written relative to the parent.
std::shared_ptr<Tween> TransformTweens::LocalRotateTo(const Ptr& transform, const Vector3& euler, float duration,
                                                      RotationPath path) {
    Transform* t = transform.get();
    if (path == RotationPath::Euler)
        return Vector3Tween::Bound(
            transform, [t] { return t->LocalEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); }, euler,
            duration);
    return QuaternionTween::Bound(
        transform, [t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
        Quaternion::Euler(euler), duration);
}

std::shared_ptr<TurnTween> TransformTweens::TurnTo(const Ptr& transform, const Vector3& point, float duration,
                                                   const Vector3& axis) {
    return TurnTween::Create(transform, point, duration, axis);
}

std::shared_ptr<JumpTween> TransformTweens::JumpTo(const Ptr& transform, const Vector3& end, float power, int count,
                                                   float duration) {
    return JumpTween::Create(transform, end, power, count, duration);
}

std::shared_ptr<PunchTween> TransformTweens::PunchPosition(const Ptr& transform, const Vector3& punch, float duration,
                                                           int vibrato, float elasticity) {
    return PunchTween::Create(transform, punch, duration, vibrato, elasticity);
}

std::shared_ptr<ShakeTween> TransformTweens::ShakePosition(const Ptr& transform, float duration,
                                                           const Vector3& strength, int vibrato, float randomness,
                                                           bool fadeOut, std::uint64_t seed) {
    return ShakeTween::Create(transform, duration, strength, vibrato, randomness, fadeOut, seed);
}

// The tweens are looked up by the transform's raw pointer.
int TransformTweens::StopTweens(const Ptr& transform, bool complete) {
    return TweenManager::Instance().KillTweensOf(transform.get(), complete);
}

}  // namespace vornel::tween
