/*
 * Swings a transform's local position along a damped sine wave. Create binds the tween to its
 * transform and launches it, Startup records the start position, and Render sets that start plus
 * OffsetAt, so no error builds up from frame to frame.
 */
#include "platform/tween/PunchTween.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenPool.h"

namespace vornel::tween {

PunchTween::PunchTween(Token, Transform* transform, const Vector3& punch, float duration, int vibrato, float elasticity)
    : Tween(duration),
      transform_(transform),
      punch_(punch),
      vibrato_(vibrato < 1 ? 1 : vibrato),
      elasticity_(MathUtil::Clamp01(elasticity)) {
    ForbidSpeed();
    WithEase(Ease::Linear);
}

std::shared_ptr<PunchTween> PunchTween::Create(const std::shared_ptr<Transform>& transform, const Vector3& punch,
                                               float duration, int vibrato, float elasticity) {
    auto tween = TweenPool::Make<PunchTween>(Token{}, transform.get(), punch, duration, vibrato, elasticity);
    tween->LockTarget(transform);
    return Launch(std::move(tween));
}

// With vibrato 10 and elasticity 0.5, t = 0.05 gives 0.95 of the punch and t = 0.15 gives -0.5 *
// 0.85 = -0.425 of it. Both ends give exactly zero.
Vector3 PunchTween::OffsetAt(float t) const {
    if (t <= 0.0f || t >= 1.0f) return Vector3::zero;
    float wave = std::sin(MathUtil::PI * static_cast<float>(vibrato_) * t);
    if (wave < 0.0f) wave *= elasticity_;
    return punch_ * (wave * (1.0f - t));
}

void PunchTween::Startup() { start_ = transform_->LocalPosition(); }

void PunchTween::Render(float progress) { transform_->SetLocalPosition(start_ + OffsetAt(progress)); }

}  // namespace vornel::tween
