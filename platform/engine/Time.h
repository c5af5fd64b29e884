#pragma once

#include <cstdint>

namespace vornel {

// The clock of one engine run; the engine owns one and advances it.
struct TimeState {
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;    // unscaled seconds since start
    double fixedTime = 0;       // scaled time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::int32_t maximumFixedStepsPerFrame = 100;
    std::int32_t frameCount = 0;
    bool inFixedStep = false;
    bool smoothStarted = false;

    // Starts a frame of dt unscaled seconds.
    void BeginFrame(float dt);
    // Whether another fixed step is due in this frame.
    bool FixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep();
    // Drops a fixed-step backlog beyond the per-frame limit.
    void SkipFixedBacklog();
};

// Frame time of the running engine. In a stepped run every value follows the given deltas exactly; real time
// is then the sum of the unscaled deltas. While fixed steps run, DeltaTime() is the fixed step and
// TimeSinceStart() the fixed time.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float SmoothDeltaTime();
    static float TimeScale();
    // Negative scales are treated as 0.
    static void SetTimeScale(float scale);
    static std::int32_t FrameCount();
    static float TimeSinceStart();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static bool InFixedStep();

    // The running engine's clock, or a process-wide idle clock when none runs.
    static TimeState& Current();
};

}  // namespace vornel
