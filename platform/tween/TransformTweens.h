#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Vector3.h"
#include "platform/tween/JumpTween.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TurnTween.h"
#include "platform/tween/ValueTween.h"

namespace vornel {
class Transform;
}

namespace vornel::tween {

// How a rotation tween turns: the shortest way to the end rotation, or through the Euler angles from the
// start's to the end's one by one (so that (0, 360, 0) makes a full turn).
enum class RotationPath : std::int32_t { Shortest = 0, Euler = 1 };

// Tweens of a transform, bound to it (they die silently with it). Lua calls them as methods of transforms:
// `transform:MoveTo(Vector3(1, 0, 0), 0.5):WithEase(Ease.Linear)`. A missing or destroyed transform gives a
// tween that is already inactive. Durations are seconds, or speeds once the tween is speed-based.
class TransformTweens {
public:
    using Ptr = std::shared_ptr<Transform>;

    // World and local position.
    static std::shared_ptr<Vector3Tween> MoveTo(const Ptr& transform, const Vector3& end, float duration);
    static std::shared_ptr<Vector3Tween> LocalMoveTo(const Ptr& transform, const Vector3& end, float duration);
    // Local scale.
    static std::shared_ptr<Vector3Tween> ScaleTo(const Ptr& transform, const Vector3& end, float duration);
    // World or local rotation to Euler angles (degrees). Relative: the angles are added to the start's (Euler
    // path) or turn further in the object's own frame (shortest path). Speed-based: degrees per second.
    static std::shared_ptr<Tween> RotateTo(const Ptr& transform, const Vector3& euler, float duration,
                                           RotationPath path = RotationPath::Shortest);
    static std::shared_ptr<Tween> LocalRotateTo(const Ptr& transform, const Vector3& euler, float duration,
                                                RotationPath path = RotationPath::Shortest);
    // Turns the forward axis towards a world point, about `axis` only unless it is zero (see TurnTween).
    static std::shared_ptr<TurnTween> TurnTo(const Ptr& transform, const Vector3& point, float duration,
                                             const Vector3& axis = Vector3::zero);
    // Jumps to a world point (see JumpTween).
    static std::shared_ptr<JumpTween> JumpTo(const Ptr& transform, const Vector3& end, float power, int count,
                                             float duration);
    // Punches and shakes of the local position (see PunchTween, ShakeTween).
    static std::shared_ptr<PunchTween> PunchPosition(const Ptr& transform, const Vector3& punch, float duration,
                                                     int vibrato = 10, float elasticity = 1.0f);
    static std::shared_ptr<ShakeTween> ShakePosition(const Ptr& transform, float duration, const Vector3& strength,
                                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                                                     std::uint64_t seed = 0);
    // Kills the tweens bound to the transform (completing them first with complete); returns how many.
    static int StopTweens(const Ptr& transform, bool complete = false);
};

}  // namespace vornel::tween
