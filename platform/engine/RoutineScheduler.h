/*
 * Holds the state that decides when suspended routines continue. The engine announces its frame
 * moments in order, beginning with BeginFrame, and a routine resumes once the matching counter has
 * passed the number stored when it began to wait.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace vornel {

class Component;

// The routines of one engine run and the moments they resume.
class RoutineScheduler {
public:
    std::shared_ptr<Routine> Start(const std::shared_ptr<Component>& host, std::unique_ptr<RoutineBody> body);
    void Stop(const std::shared_ptr<Routine>& routine);
    void StopAll(const Component& host);
    void StopEverything();

    // The engine's frame moments.
    void BeginFrame(std::int64_t frame) { frame_ = frame; }
    void AfterFixedStep();
    void AfterUpdate(double scaledTime);
    void EndOfFrame();

    std::size_t RunningCount() const;

private:
    void Advance(const std::shared_ptr<Routine>& routine);
    void Resume(Routine::WaitKind kind, double scaledTime);
    void Finish(Routine& routine);

    // Finished routines stay listed until the end of a Resume pass, so the size can exceed
    // RunningCount.
    std::vector<std::shared_ptr<Routine>> routines_;
    // Must rise between updates, or routines waiting for the next frame stay suspended.
    std::int64_t frame_ = 0;
    std::int64_t fixedSteps_ = 0;
    std::int64_t endOfFrames_ = 0;
    double now_ = 0;
};

}  // namespace vornel
