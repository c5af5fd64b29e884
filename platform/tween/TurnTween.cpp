/*
 * Works out a turn once, when the tween starts, and then applies a fraction of it to the transform
 * on each render. AimFrom yields the end rotation and, when there is an axis, a signed angle about
 * it; Startup and ChangeEndValue store both next to the rotation they were measured from. Render,
 * and Distance once started, read that stored state, so it must be set before either runs.
 */
#include "platform/tween/TurnTween.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenPool.h"

namespace vornel::tween {
namespace {

constexpr float kTiny = 1e-10f;

Vector3 AcrossAxis(const Vector3& v, const Vector3& axis) { return v - axis * Vector3::Dot(v, axis); }

}  // namespace

TurnTween::TurnTween(Token, Transform* transform, const Vector3& point, const Vector3& axis, float duration)
    : Tween(duration), transform_(transform), point_(point), axis_(axis.normalized()) {}

std::shared_ptr<TurnTween> TurnTween::Create(const std::shared_ptr<Transform>& transform, const Vector3& point,
                                             float duration, const Vector3& axis) {
    auto tween = TweenPool::Make<TurnTween>(Token{}, transform.get(), point, axis, duration);
    // Binds before launch: transform_ is a raw pointer, and the bound target is what stops the
    // tween once the transform is gone.
    tween->LockTarget(transform);
    return Launch(std::move(tween));
}

TurnTween::Aim TurnTween::AimFrom(const Quaternion& from) const {
    const Vector3 position = transform_->Position();
    const Vector3 direction = (IsRelative() ? position + point_ : point_) - position;
    Aim aim;
    aim.end = from;
    if (axis_.sqrMagnitude() > 0) {
        Vector3 forward = AcrossAxis(from * Vector3::forward, axis_);
        Vector3 wanted = AcrossAxis(direction, axis_);
        // With either projection near zero the turn has no direction, so the aim stays at angle 0
        // and the starting rotation.
        if (forward.sqrMagnitude() < kTiny || wanted.sqrMagnitude() < kTiny) return aim;
        float sine = Vector3::Dot(axis_, Vector3::Cross(forward, wanted));
        float cosine = Vector3::Dot(forward, wanted);
        // Both terms carry the same length factor, so atan2 needs no unit vectors. About (0,1,0),
        // from (0,0,1) to (1,0,0), sine is 1 and cosine 0: +90 degrees.
        aim.angle = std::atan2(sine, cosine) * MathUtil::Rad2Deg;
        aim.end = Quaternion::AngleAxis(aim.angle, axis_) * from;
    } else if (direction.sqrMagnitude() >= kTiny) {
        aim.end = Quaternion::LookRotation(direction, Vector3::up);
    }
    return aim;
}

float TurnTween::AngleOf(const Aim& aim, const Quaternion& from) const {
    return axis_.sqrMagnitude() > 0 ? std::fabs(aim.angle) : Quaternion::Angle(from, aim.end);
}

void TurnTween::Startup() {
    start_ = transform_->Rotation();
    Aim aim = AimFrom(start_);
    angle_ = aim.angle;
    end_ = aim.end;
}

void TurnTween::Render(float progress) {
    if (axis_.sqrMagnitude() > 0) {
        // Scaling the angle keeps the turn on its axis past the end too: 90 degrees at progress
        // 1.1 gives 99.
        transform_->SetRotation(Quaternion::AngleAxis(angle_ * progress, axis_) * start_);
    } else {
        transform_->SetRotation(Quaternion::SlerpUnclamped(start_, end_, progress));
    }
}

float TurnTween::Distance() const {
    if (IsStarted()) return AngleOf(Aim{angle_, end_}, start_);
    // An estimate from the rotation now, for Duration() before the start.
    Quaternion now = transform_->Rotation();
    return AngleOf(AimFrom(now), now);
}

TurnTween& TurnTween::ChangeEndValue(const Vector3& point, float newDuration) {
    if (!Usable()) return *this;
    point_ = point;
    if (IsStarted()) {
        start_ = transform_->Rotation();
        Aim aim = AimFrom(start_);
        angle_ = aim.angle;
        end_ = aim.end;
    }
    // Comes last, because a speed-based tween measures the new angle here through Distance().
    RestartFromCurrent(newDuration);
    return *this;
}

bool TurnTween::ChangeEndFrom(const Any& value, float newDuration) {
    ChangeEndValue(AnyConvert<Vector3>::From(value), newDuration);
    return true;
}

}  // namespace vornel::tween
