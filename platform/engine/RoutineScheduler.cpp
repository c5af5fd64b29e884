/*
 * Runs routines on the engine's main loop by resuming each one at the frame moment it waits for.
 * Start runs a body to its first suspension, and Advance turns the object it yielded into a wait
 * kind with a frame number, step number or time. The frame moments then call Resume, which
 * advances the routines of that kind whose condition is met and drops finished ones from the list.
 * Routines, hosts and this class share the done and running flags and the host's routine count,
 * which Finish keeps in step.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"

namespace vornel {
namespace {

// Summed frame times can fall just short of the target: ten steps of 0.1 add up to slightly less
// than 1.0, and without this margin a one-second wait would last a frame longer.
constexpr double kSecondsTolerance = 1e-6;

}  // namespace

// The host must not be null. The count is raised before the body runs because a body that ends at
// once already goes through Finish, which lowers it; the returned routine is then done.
std::shared_ptr<Routine> RoutineScheduler::Start(const std::shared_ptr<Component>& host,
                                                 std::unique_ptr<RoutineBody> body) {
    auto routine = std::make_shared<Routine>(host, std::move(body));
    ++host->routineCount_;
    routines_.push_back(routine);
    Advance(routine);
    return routine;
}

void RoutineScheduler::Stop(const std::shared_ptr<Routine>& routine) {
    if (routine && !routine->done_) Finish(*routine);
}

void RoutineScheduler::StopAll(const Component& host) {
    if (host.routineCount_ == 0) return;
    // Finish can release a body and so run destructors of its locals, which may start or stop
    // routines; the loop therefore walks a copy of the list.
    for (const auto& r : std::vector(routines_))
        if (!r->done_ && r->host_.lock().get() == &host) Finish(*r);
}

void RoutineScheduler::StopEverything() {
    for (const auto& r : std::vector(routines_))
        if (!r->done_) Finish(*r);
    routines_.clear();
}

void RoutineScheduler::AfterFixedStep() {
    // The count rises before the pass. A routine that began waiting at count 4 resumes when it
    // becomes 5, and if it waits again it stores 5 and stays suspended until the next step.
    ++fixedSteps_;
    Resume(Routine::WaitKind::FixedStep, Time::Current().time);
}

void RoutineScheduler::AfterUpdate(double scaledTime) {
    // Waits on other routines come last, so a routine that ends in one of the first two passes
    // releases its waiter in the same frame.
    Resume(Routine::WaitKind::NextFrame, scaledTime);
    Resume(Routine::WaitKind::Seconds, scaledTime);
    Resume(Routine::WaitKind::Routine, scaledTime);
}

void RoutineScheduler::EndOfFrame() {
    ++endOfFrames_;
    Resume(Routine::WaitKind::EndOfFrame, Time::Current().time);
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
        return !r->done_;
    }));
}

void RoutineScheduler::Resume(Routine::WaitKind kind, double scaledTime) {
    now_ = scaledTime;
    // The copy lets resumed code start routines without disturbing the loop; those are not visited
    // in this pass. Flags are read afresh for each entry, since an earlier routine may have
    // stopped a later one.
    for (const auto& r : std::vector(routines_)) {
        if (r->done_ || r->wait_ != kind) continue;
        bool ready = false;
        switch (kind) {
            case Routine::WaitKind::NextFrame: ready = frame_ > r->readyAfter_; break;
            case Routine::WaitKind::Seconds:
                // The frame check makes even a wait of 0 seconds last until a later frame. Yielded
                // at time 2.0, a wait of 0.5 is still pending at 2.48 and over at 2.51.
                ready = frame_ > r->readyAfter_ && scaledTime + kSecondsTolerance >= r->resumeAt_;
                break;
            case Routine::WaitKind::EndOfFrame: ready = endOfFrames_ > r->readyAfter_; break;
            case Routine::WaitKind::FixedStep: ready = fixedSteps_ > r->readyAfter_; break;
            case Routine::WaitKind::Routine: {
                auto awaited = r->awaited_.lock();
                // A routine that no longer exists counts as finished, so its waiter is not left
                // suspended.
                ready = !awaited || awaited->done_;
                break;
            }
        }
        if (!ready) continue;
        auto host = r->host_.lock();
        // The host is checked only when a wait is over, and a routine whose host is gone or
        // inactive ends here without running again.
        if (IsNull(host) || !host->IsActiveAndEnabled()) {
            Finish(*r);
            continue;
        }
        Advance(r);
    }
    std::erase_if(routines_, [](const auto& r) { return r->done_; });
}

void RoutineScheduler::Advance(const std::shared_ptr<Routine>& routine) {
    // Stays false when the body throws, so a failed routine is logged and then finished like one
    // that ran to its end.
    bool more = false;
    routine->running_ = true;
    try {
        more = routine->body_->MoveNext();
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    } catch (...) {
        EngineLog::LogException("routine failed with an unknown error");
    }
    routine->running_ = false;
    // The body stopped its own routine while running. Finish has already lowered the count and
    // left the body alone, so only the release remains.
    if (routine->done_) {
        routine->body_.reset();
        return;
    }
    if (!more) {
        Finish(*routine);
        return;
    }
    std::shared_ptr<Object> wait = routine->body_->Current();
    routine->awaited_.reset();
    if (auto seconds = std::dynamic_pointer_cast<WaitForSeconds>(wait)) {
        routine->wait_ = Routine::WaitKind::Seconds;
        routine->readyAfter_ = frame_;
        routine->resumeAt_ = Time::Current().time + seconds->Seconds();
    } else if (std::dynamic_pointer_cast<WaitForEndOfFrame>(wait)) {
        routine->wait_ = Routine::WaitKind::EndOfFrame;
        routine->readyAfter_ = endOfFrames_;
    } else if (std::dynamic_pointer_cast<WaitForFixedStep>(wait)) {
        routine->wait_ = Routine::WaitKind::FixedStep;
        routine->readyAfter_ = fixedSteps_;
    } else if (auto awaited = std::dynamic_pointer_cast<Routine>(wait); awaited && awaited != routine) {
        routine->wait_ = Routine::WaitKind::Routine;
        routine->awaited_ = awaited;
    } else {
        routine->wait_ = Routine::WaitKind::NextFrame;
        routine->readyAfter_ = frame_;
    }
}

// Callers check done_ first, because a second call would lower the host's count twice.
void RoutineScheduler::Finish(Routine& routine) {
    routine.done_ = true;
    if (auto host = routine.host_.lock()) --host->routineCount_;
    // A routine that stops itself is still executing; its body is released when it suspends.
    if (!routine.running_) routine.body_.reset();
}

}  // namespace vornel
