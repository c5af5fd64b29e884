/*
 * Moves a transform's local position along a broken line of random offsets. The constructor draws
 * all the offsets at once, Startup records the start position, and Render adds to it what OffsetAt
 * interpolates for the progress. Since no random number is drawn while playing, the same progress
 * gives the same offset however often and in whichever direction it is rendered.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenPool.h"

namespace vornel::tween {
namespace {

// A small generator of our own, so that a seed gives the same shake on every platform.
class ShakeRandom {
public:
    explicit ShakeRandom(std::uint64_t seed) : state_(seed) {}
    // Unit keeps the top 24 bits of this, as many as a float holds exactly, so its largest value
    // is 16777215 / 16777216 and never rounds up to 1.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // A uniform height z and a uniform angle spread the directions evenly over the sphere. The
    // order of the two draws is part of what a seed yields.
    Vector3 Direction() {
        float z = 2.0f * Unit() - 1.0f;
        float phi = 2.0f * MathUtil::PI * Unit();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }

private:
    std::uint64_t state_;
};

std::uint64_t DrawSeed() {
    static std::atomic<std::uint64_t> counter{std::random_device{}()};
    std::uint64_t s = counter.fetch_add(0x632be59bd9b4e019ULL);
    return s ? s : 1;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

ShakeTween::ShakeTween(Token, Transform* transform, float duration, const Vector3& strength, int vibrato,
                       float randomness, bool fadeOut, std::uint64_t seed)
    : Tween(duration), transform_(transform) {
    ForbidSpeed();
    WithEase(Ease::Linear);
    const float spread = MathUtil::Clamp(randomness, 0.0f, 180.0f);
    // Vibrato 10 over 0.5 s gives 5 points. The count is fixed here from the duration in seconds.
    const long wanted = std::lround(static_cast<double>(vibrato) * (duration > 0.0f ? duration : 0.0f));
    const int count = wanted < 1 ? 1 : static_cast<int>(wanted);
    ShakeRandom random(seed ? seed : DrawSeed());
    points_.reserve(static_cast<std::size_t>(count));
    Vector3 direction = random.Direction();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Back the other way, turned about a random axis across the last direction.
            Vector3 axis;
            // A draw nearly parallel to the direction leaves almost no cross product and so no
            // usable axis; another one is drawn.
            do {
                axis = Vector3::Cross(direction, random.Direction());
            } while (axis.sqrMagnitude() < 1e-6f);
            float angle = (2.0f * random.Unit() - 1.0f) * spread;
            direction = (Quaternion::AngleAxis(angle, axis) * -direction).normalized();
        }
        // Five points fade by 1, 0.8, 0.6, 0.4 and 0.2.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        points_.push_back(Scale(direction, strength) * fade);
    }
}

std::shared_ptr<ShakeTween> ShakeTween::Create(const std::shared_ptr<Transform>& transform, float duration,
                                               const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                                               std::uint64_t seed) {
    auto tween =
        TweenPool::Make<ShakeTween>(Token{}, transform.get(), duration, strength, vibrato, randomness, fadeOut, seed);
    tween->LockTarget(transform);
    return Launch(std::move(tween));
}

Vector3 ShakeTween::OffsetAt(float t) const {
    if (t <= 0.0f || t >= 1.0f || points_.empty()) return Vector3::zero;
    // With 5 points there are 6 legs: t = 0.25 gives along = 1.5, halfway from points_[0] to
    // points_[1]. Leg 0 leaves the start and leg 5 returns to it.
    const std::size_t legs = points_.size() + 1;
    const float along = t * static_cast<float>(legs);
    std::size_t leg = static_cast<std::size_t>(along);
    if (leg >= legs) leg = legs - 1;
    const float f = along - static_cast<float>(leg);
    const Vector3 from = leg == 0 ? Vector3::zero : points_[leg - 1];
    const Vector3 to = leg < points_.size() ? points_[leg] : Vector3::zero;
    return Vector3::LerpUnclamped(from, to, f);
}

void ShakeTween::Startup() { start_ = transform_->LocalPosition(); }

void ShakeTween::Render(float progress) { transform_->SetLocalPosition(start_ + OffsetAt(progress)); }

}  // namespace vornel::tween
