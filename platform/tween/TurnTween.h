#pragma once

#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace vornel {
class Transform;
}

namespace vornel::tween {

// Turns a transform's world rotation so that its forward axis looks at a world point. With an axis (world
// space, any length) the turn is only about that axis: the forward axis, projected on the plane across the
// axis, comes to point at the point projected likewise, and tilt about other axes stays as it was. Without
// an axis (zero) the end rotation looks straight at the point with the world up as up, reached the shortest
// way. Relative: the point is an offset from the transform's position at the start. Speed-based: degrees per
// second. Bound to the transform.
class TurnTween final : public Tween {
public:
    TurnTween(Token, Transform* transform, const Vector3& point, const Vector3& axis, float duration);
    static std::shared_ptr<TurnTween> Create(const std::shared_ptr<Transform>& transform, const Vector3& point,
                                             float duration, const Vector3& axis = Vector3::zero);

    // A new point to look at, turning from the rotation now (see ValueTween::ChangeEndValue).
    TurnTween& ChangeEndValue(const Vector3& point, float newDuration = -1.0f);
    bool ChangeEndFrom(const Any& value, float newDuration) override;

    // The angle of a constrained turn, in degrees (known once started).
    float Angle() const { return angle_; }

protected:
    void Startup() override;
    void Render(float progress) override;
    float Distance() const override;

private:
    struct Aim {
        float angle = 0;  // constrained turns
        Quaternion end;
    };
    // The end of a turn from rotation `from`.
    Aim AimFrom(const Quaternion& from) const;
    float AngleOf(const Aim& aim, const Quaternion& from) const;

    Transform* transform_;
    Vector3 point_;  // as given
    Vector3 axis_;   // unit, or zero for a free turn
    Quaternion start_;
    Quaternion end_;
    float angle_ = 0;
};

}  // namespace vornel::tween
