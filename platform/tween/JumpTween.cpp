/*
 * Moves a transform to an end point in a series of equal hops. Create binds and launches the
 * tween, Startup fixes the two ends, and Render places the object on the straight line between
 * them and adds the height of the current hop.
 */
#include "platform/tween/JumpTween.h"

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenPool.h"

namespace vornel::tween {

JumpTween::JumpTween(Token, Transform* transform, const Vector3& end, float power, int count, float duration)
    : Tween(duration), transform_(transform), endGiven_(end), end_(end), power_(power), count_(count < 1 ? 1 : count) {}

std::shared_ptr<JumpTween> JumpTween::Create(const std::shared_ptr<Transform>& transform, const Vector3& end,
                                             float power, int count, float duration) {
    auto tween = TweenPool::Make<JumpTween>(Token{}, transform.get(), end, power, count, duration);
    tween->LockTarget(transform);
    return Launch(std::move(tween));
}

void JumpTween::Startup() {
    // The start is read here rather than in the constructor, so movement before the tween starts
    // is taken into account.
    start_ = transform_->Position();
    end_ = IsRelative() ? start_ + endGiven_ : endGiven_;
}

void JumpTween::Render(float progress) {
    Vector3 p = Vector3::LerpUnclamped(start_, end_, progress);
    if (progress > 0.0f && progress < 1.0f) {
        // Where within its jump the object is: 0 at take-off, 1 at landing; the arc is a parabola of height 1.
        float along = progress * static_cast<float>(count_);
        float f = along - std::floor(along);
        // 4f(1 - f) peaks at 1 when f = 0.5. With two jumps, progress 0.25 gives f = 0.5 and adds
        // the full power_.
        p.y += power_ * 4.0f * f * (1.0f - f);
    }
    transform_->SetPosition(p);
}

float JumpTween::Distance() const {
    if (IsRelative()) return endGiven_.magnitude();
    return Vector3::Distance(IsStarted() ? start_ : transform_->Position(), endGiven_);
}

JumpTween& JumpTween::ChangeEndValue(const Vector3& end, float newDuration) {
    if (!Usable()) return *this;
    endGiven_ = end;
    if (IsStarted()) {
        // The new path begins where the object is now, even in mid-air, and must be set before the
        // restart.
        start_ = transform_->Position();
        end_ = IsRelative() ? start_ + end : end;
    }
    RestartFromCurrent(newDuration);
    return *this;
}

bool JumpTween::ChangeEndFrom(const Any& value, float newDuration) {
    ChangeEndValue(AnyConvert<Vector3>::From(value), newDuration);
    return true;
}

}  // namespace vornel::tween
