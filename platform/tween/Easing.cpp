/*
 * Turns a tween's time progress into value progress with one closed formula per curve. Evaluate
 * settles the end points first and then switches on the curve; the helpers above it serve the
 * bounce, elastic and exponential families. Nothing is stored, so the result depends on the
 * arguments alone. In the InOut curves each half covers half of the time and half of the value,
 * and the halves meet at 0.5.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace vornel::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness. As n equals d * d, the first reaches 1 at t = 1/d, and the
// others dip to 0.75, 0.9375 and 0.984375 and climb back to 1 where the next begins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of amplitude a and period p start at rest.
float ElasticShift(float& a, float p) {
    // The amplitude is raised in the caller's variable, because asin(1 / a) needs a of at least 1.
    // At a = 1 both branches give p / 4; a = 2 gives p / 12.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / kTwoPi * std::asin(1.0f / a);
}

float Pow2(float x) { return std::exp2(x); }

}  // namespace

float Easing::Evaluate(Ease ease, float t, float k, float period) {
    // The end points are exact whatever the curve's rounding.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // The first half is the In curve at double speed and half height, hence the factor 2 * 2 /
        // 2 = 2 here and 4, 8 and 16 for the higher powers. The second half mirrors it with u
        // falling from 1 to 0: t = 0.75 gives u = 0.5 and 0.875.
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u / 2.0f;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * u / 2.0f;
        }
        // At t = 0 this formula would give 1/1024, not 0, so the exact start comes from the early
        // return above.
        case Ease::InExpo: return Pow2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - Pow2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20.0f * t - 10.0f) / 2.0f : (2.0f - Pow2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
            }
            float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) / 2.0f;
        }
        // For a positive k the value is negative until t = k / (k + 1), about 0.63 for the classic
        // 1.70158. With k = 0 the curve is a plain cubic.
        case Ease::InBack: return t * t * ((k + 1.0f) * t - k);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((k + 1.0f) * u + k) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = k * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            // u now runs from -1 to 0; at -1 the formula gives 0.5, where the first half ends.
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic: {
            float p = period > 0.0f ? period : 0.3f;
            // A copy, since ElasticShift may raise it to 1.
            float a = k;
            float s = ElasticShift(a, p);
            float u = t - 1.0f;
            // The swing grows as u goes from -1 to 0. The shift s makes the sine -1 / a at u = 0,
            // so the curve arrives at exactly a * 1 / a = 1.
            return -(a * Pow2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            float p = period > 0.0f ? period : 0.3f;
            float a = k;
            float s = ElasticShift(a, p);
            return a * Pow2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            // The fallback period is 0.45 here, against 0.3 for the one-sided curves.
            float p = period > 0.0f ? period : 0.45f;
            float a = k;
            float s = ElasticShift(a, p);
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * (a * Pow2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
            return a * Pow2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce: t = 0.25 gives (1 - OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

}  // namespace vornel::tween
