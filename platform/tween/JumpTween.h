#pragma once

#include <memory>

#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace vornel {
class Transform;
}

namespace vornel::tween {

// Moves a transform's world position to an end point in `count` jumps: along the straight line from start to
// end, raised by arcs of height `power` (world up) that touch the line between jumps and end on the end
// point. The ease drives both the way along the line and the arcs. Relative: the end is an offset from the
// start. Speed-based: units of the straight distance per second. Bound to the transform.
class JumpTween final : public Tween {
public:
    JumpTween(Token, Transform* transform, const Vector3& end, float power, int count, float duration);
    // count < 1 counts as 1.
    static std::shared_ptr<JumpTween> Create(const std::shared_ptr<Transform>& transform, const Vector3& end,
                                             float power, int count, float duration);

    // A new end point reached from the position now (see ValueTween::ChangeEndValue).
    JumpTween& ChangeEndValue(const Vector3& end, float newDuration = -1.0f);
    bool ChangeEndFrom(const Any& value, float newDuration) override;

    float Power() const { return power_; }
    int Count() const { return count_; }

protected:
    void Startup() override;
    void Render(float progress) override;
    float Distance() const override;

private:
    Transform* transform_;
    Vector3 endGiven_;  // the end as given
    Vector3 start_;
    Vector3 end_;
    float power_;
    int count_;
};

}  // namespace vornel::tween
