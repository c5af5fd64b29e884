#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/Object.h"

namespace vornel {

class Component;

// What a suspended routine waits for. Wait objects hold no per-routine state, so one object can be handed to
// any number of routines at once. A routine that waits for none resumes in the next frame.
class RoutineWait : public Object {
public:
    const TypeInfo* Type() const override;
};

// Resumes after the immediate GUI pass of the current frame.
class WaitForEndOfFrame final : public RoutineWait {
public:
    const TypeInfo* Type() const override;
};

// Resumes after the next fixed step.
class WaitForFixedStep final : public RoutineWait {
public:
    const TypeInfo* Type() const override;
};

// Resumes once this many seconds of scaled time have passed.
class WaitForSeconds final : public RoutineWait {
public:
    explicit WaitForSeconds(float seconds = 0) : seconds_(seconds) {}
    const TypeInfo* Type() const override;
    float Seconds() const { return seconds_; }

private:
    float seconds_;
};

// The resumable code of a routine. MoveNext runs it to its next suspension and returns false when it has
// finished; Current() is then what it waits for (a RoutineWait, a Routine to wait for, or none).
class RoutineBody {
public:
    virtual ~RoutineBody() = default;
    virtual bool MoveNext() = 0;
    virtual std::shared_ptr<Object> Current() const = 0;
};

// A C++ coroutine as routine body:
//   RoutineTask Blink() { for (;;) { co_yield std::make_shared<WaitForSeconds>(1.0f); Toggle(); } }
// Exceptions thrown by the coroutine come out of MoveNext.
class RoutineTask final : public RoutineBody {
public:
    struct promise_type {
        std::shared_ptr<Object> current;
        std::exception_ptr error;

        RoutineTask get_return_object() { return RoutineTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class T>
            requires std::derived_from<T, Object>
        std::suspend_always yield_value(std::shared_ptr<T> wait) {
            current = std::move(wait);
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) {
            current.reset();
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    RoutineTask(RoutineTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    RoutineTask& operator=(RoutineTask&& other) noexcept;
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;
    ~RoutineTask() override;

    bool MoveNext() override;
    std::shared_ptr<Object> Current() const override;

private:
    explicit RoutineTask(Handle h) : handle_(h) {}
    Handle handle_;
};

// A routine running on a host component. It ends when its body finishes, when it is stopped, and when its host
// is disabled, deactivated or destroyed.
class Routine final : public Object {
public:
    enum class WaitKind : std::uint8_t { NextFrame, Seconds, EndOfFrame, FixedStep, Routine };

    Routine(std::weak_ptr<Component> host, std::unique_ptr<RoutineBody> body);
    const TypeInfo* Type() const override;

    bool IsDone() const { return done_; }
    std::shared_ptr<Component> Host() const { return host_.lock(); }

private:
    friend class RoutineScheduler;

    std::weak_ptr<Component> host_;
    std::unique_ptr<RoutineBody> body_;
    WaitKind wait_ = WaitKind::NextFrame;
    double resumeAt_ = 0;               // scaled time, for Seconds
    std::int64_t readyAfter_ = 0;       // frame or fixed-step number, for NextFrame, EndOfFrame and FixedStep
    std::weak_ptr<Routine> awaited_;    // for Routine
    bool done_ = false;
    bool running_ = false;
};

}  // namespace vornel
