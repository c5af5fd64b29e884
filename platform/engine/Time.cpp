/*
 * Advances the clock of an engine run and answers time queries from it. BeginFrame adds the
 * frame's delta to the scaled and unscaled totals; fixed steps then run while FixedStepDue holds,
 * each between BeginFixedStep and EndFixedStep. SkipFixedBacklog moves fixedTime on without
 * running the steps. The static Time functions read the clock that Current picks.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace vornel {
namespace {

// Scaled time is a sum of float deltas kept in double; the tolerance absorbs their rounding.
constexpr double kFixedTolerance = 1e-6;
constexpr float kSmoothing = 0.2f;

}  // namespace

void TimeState::BeginFrame(float dt) {
    // The negated test also turns NaN into 0, which a plain dt <= 0 would let through into the
    // totals.
    if (!(dt > 0)) dt = 0;
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    unscaledTime += dt;
    time += deltaTime;
    ++frameCount;
    // The first frame seeds the average, which would otherwise climb slowly from 0.
    if (!smoothStarted) {
        smoothDeltaTime = deltaTime;
        smoothStarted = true;
    } else {
        // Closes a fifth of the gap each frame: from 0.02, a frame of 0.03 gives 0.022.
        smoothDeltaTime += (deltaTime - smoothDeltaTime) * kSmoothing;
    }
}

bool TimeState::FixedStepDue() const {
    return fixedDeltaTime > 0 && fixedTime + fixedDeltaTime <= time + kFixedTolerance;
}

void TimeState::BeginFixedStep() {
    fixedTime += fixedDeltaTime;
    inFixedStep = true;
}

void TimeState::EndFixedStep() { inFixedStep = false; }

void TimeState::SkipFixedBacklog() {
    if (fixedDeltaTime <= 0 || !FixedStepDue()) return;
    // Whole steps are dropped, so the remainder is kept: time 1.05, fixedTime 0.9 and a step of
    // 0.02 give 7 steps and a fixedTime of 1.04.
    double steps = std::floor((time + kFixedTolerance - fixedTime) / fixedDeltaTime);
    fixedTime += steps * fixedDeltaTime;
}

TimeState& Time::Current() {
    if (Engine* e = Engine::Current()) return e->Clock();
    // Setters called while no engine runs change this shared instance, and the values stay in it.
    static TimeState idle;
    return idle;
}

float Time::DeltaTime() {
    const TimeState& s = Current();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return Current().smoothDeltaTime; }
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = scale > 0 ? scale : 0; }
std::int32_t Time::FrameCount() { return Current().frameCount; }
float Time::TimeSinceStart() {
    const TimeState& s = Current();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::UnscaledTime() { return static_cast<float>(Current().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Current().unscaledTime); }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values are ignored and the previous step length stays.
    if (seconds > 0) Current().fixedDeltaTime = seconds;
}
float Time::FixedTime() { return static_cast<float>(Current().fixedTime); }
bool Time::InFixedStep() { return Current().inFixedStep; }

}  // namespace vornel
