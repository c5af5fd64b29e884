#pragma once

#include <memory>

#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace vornel {
class Transform;
}

namespace vornel::tween {

// A punch of a transform's local position: it swings out along `punch` and back, `vibrato` half-swings over
// the duration with the swing shrinking linearly to nothing, and ends where it started. The swings back
// beyond the start reach `elasticity` (0..1) of the forward ones. Linear by default; not speed-based. Bound to
// the transform.
class PunchTween final : public Tween {
public:
    PunchTween(Token, Transform* transform, const Vector3& punch, float duration, int vibrato, float elasticity);
    // vibrato < 1 counts as 1; elasticity is clamped to 0..1.
    static std::shared_ptr<PunchTween> Create(const std::shared_ptr<Transform>& transform, const Vector3& punch,
                                              float duration, int vibrato = 10, float elasticity = 1.0f);

    // The offset from the start at progress t (0..1).
    Vector3 OffsetAt(float t) const;

protected:
    void Startup() override;
    void Render(float progress) override;

private:
    Transform* transform_;
    Vector3 punch_;
    Vector3 start_;
    int vibrato_;
    float elasticity_;
};

}  // namespace vornel::tween
