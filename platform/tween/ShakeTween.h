#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace vornel {
class Transform;
}

namespace vornel::tween {

// A shake of a transform's local position: it runs in straight lines through round(vibrato × duration)
// points (at least one) around the start and back to the start. Each point lies in a random direction whose
// axes are scaled by `strength` (an axis of strength 0 never moves); each direction turns back from the one
// before by up to `randomness` degrees (0: back and forth on one line, 180: anywhere). With fadeOut the
// points shrink linearly towards the end. The points are drawn when the tween is made, from `seed` (the same
// seed gives the same shake; 0 draws a seed). Linear by default; not speed-based. Bound to the transform.
class ShakeTween final : public Tween {
public:
    ShakeTween(Token, Transform* transform, float duration, const Vector3& strength, int vibrato, float randomness,
               bool fadeOut, std::uint64_t seed);
    static std::shared_ptr<ShakeTween> Create(const std::shared_ptr<Transform>& transform, float duration,
                                              const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                                              bool fadeOut = true, std::uint64_t seed = 0);

    // The offsets the shake passes through, in order (the start and the return to it not included).
    const std::vector<Vector3>& Points() const { return points_; }
    // The offset from the start at progress t (0..1).
    Vector3 OffsetAt(float t) const;

protected:
    void Startup() override;
    void Render(float progress) override;

private:
    Transform* transform_;
    Vector3 start_;
    std::vector<Vector3> points_;
};

}  // namespace vornel::tween
