/*
 * Moves a value toward a target one time step at a time, with the caller keeping the velocity
 * between calls.
 */
#include "platform/core/MathUtil.h"

namespace vornel {

float MathUtil::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                           float deltaTime) {
    // Written as a negation so that a NaN step also returns here.
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

}  // namespace vornel
