/*
 * Registers Time as a static class for reflection, with timeScale and fixedDeltaTime writable and
 * the other properties given a getter alone.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Time.h"

namespace vornel {

void ReflectTime() {
    // The property "time" is bound to TimeSinceStart, so like deltaTime it switches to the fixed
    // value during a fixed step.
    reflection::StaticClass<Time>("Time")
        .StaticProperty("deltaTime", &Time::DeltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::UnscaledDeltaTime)
        .StaticProperty("smoothDeltaTime", &Time::SmoothDeltaTime)
        .StaticProperty("timeScale", &Time::TimeScale, &Time::SetTimeScale)
        .StaticProperty("frameCount", &Time::FrameCount)
        .StaticProperty("time", &Time::TimeSinceStart)
        .StaticProperty("unscaledTime", &Time::UnscaledTime)
        .StaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup)
        .StaticProperty("fixedDeltaTime", &Time::FixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("fixedTime", &Time::FixedTime);
}

}  // namespace vornel
