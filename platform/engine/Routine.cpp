/*
 * Drives a C++ coroutine through a handle with a single owner, and looks up the runtime types of
 * the routine classes. MoveNext runs the coroutine to its next suspension, after which Current
 * gives the object it yielded.
 */
#include "platform/engine/Routine.h"

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* RoutineWait::Type() const { return TypeRegistry::Instance().Find<RoutineWait>(); }
const TypeInfo* WaitForEndOfFrame::Type() const { return TypeRegistry::Instance().Find<WaitForEndOfFrame>(); }
const TypeInfo* WaitForFixedStep::Type() const { return TypeRegistry::Instance().Find<WaitForFixedStep>(); }
const TypeInfo* WaitForSeconds::Type() const { return TypeRegistry::Instance().Find<WaitForSeconds>(); }
const TypeInfo* Routine::Type() const { return TypeRegistry::Instance().Find<Routine>(); }

RoutineTask& RoutineTask::operator=(RoutineTask&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner, so the coroutine is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

RoutineTask::~RoutineTask() {
    if (handle_) handle_.destroy();
}

bool RoutineTask::MoveNext() {
    // Resuming a finished coroutine is undefined behavior. One that threw also counts as finished,
    // so the call after the rethrow below returns false here.
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

std::shared_ptr<Object> RoutineTask::Current() const { return handle_ ? handle_.promise().current : nullptr; }

Routine::Routine(std::weak_ptr<Component> host, std::unique_ptr<RoutineBody> body)
    : host_(std::move(host)), body_(std::move(body)) {}

}  // namespace vornel
