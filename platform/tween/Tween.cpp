/*
 * Drives one tween from its delay through its loops to completion and death. Advance spends the
 * delay, calls Begin to read the start values, then MoveTo walks time_ across loop ends, rendering
 * and firing callbacks as it goes. A callback can restart, complete or kill the tween, so the
 * steps that follow one in MoveTo and Finish first check active_ and generation_ and stop if
 * either changed. Nested tweens are moved through NestedMoveTo and NestedRewind instead of
 * Advance. Once active_ is false, nothing here sets it back.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenManager.h"

namespace vornel::tween {
namespace {

// Time sums of float deltas drift by far less than this; ends closer than it count as reached.
constexpr double kTimeEpsilon = 1e-5;

Ease defaultEase = Ease::OutQuad;

}  // namespace

// given_ keeps the raw number because it may later be read as a speed; duration_ holds seconds,
// with negative input counted as 0.
Tween::Tween(float duration) : given_(duration), easeParam_(Easing::DefaultParameter(defaultEase)), ease_(defaultEase) {
    duration_ = duration > 0.0f ? duration : 0.0f;
}

Tween::~Tween() = default;

const TypeInfo* Tween::Type() const {
    static const TypeInfo* type = nullptr;
    if (!type) type = TypeRegistry::Instance().Find<Tween>();
    return type;
}

Ease Tween::DefaultEase() { return defaultEase; }
void Tween::SetDefaultEase(Ease ease) { defaultEase = ease; }

void Tween::Register(const std::shared_ptr<Tween>& tween) { TweenManager::Instance().Add(tween); }

Tween::Extras& Tween::MutableExtras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

// ---- settings ----

Tween& Tween::WithEase(Ease ease) { return WithEase(ease, Easing::DefaultParameter(ease), 0.0f); }

Tween& Tween::WithEase(Ease ease, float overshootOrAmplitude, float period) {
    if (!active_) return *this;
    ease_ = ease;
    easeParam_ = overshootOrAmplitude;
    easePeriod_ = period;
    // RenderLoop prefers a curve over the ease, so a curve left here would hide the new ease.
    if (extras_) extras_->curve = nullptr;
    return *this;
}

Tween& Tween::WithCurve(Curve curve) {
    if (active_) MutableExtras().curve = std::move(curve);
    return *this;
}

Tween& Tween::WithDelay(float seconds) {
    if (active_) delay_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::WithLoops(int count, LoopMode mode) {
    if (!active_) return *this;
    loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    if (owner_ && loops_ < 0) loops_ = 1;
    loopMode_ = mode;
    return *this;
}

Tween& Tween::WithSpeedBased(bool on) {
    if (!active_ || !speedCapable_ || owner_) return *this;
    speedBased_ = on;
    if (on) {
        ResolveSpeed();
    } else {
        duration_ = given_ > 0.0f ? given_ : 0.0f;
    }
    return *this;
}

Tween& Tween::WithUnscaledTime(bool on) {
    if (active_) unscaled_ = on;
    return *this;
}

Tween& Tween::WithRelativeEnd(bool on) {
    if (!active_) return *this;
    relative_ = on;
    if (speedBased_) ResolveSpeed();
    return *this;
}

Tween& Tween::WithTarget(const std::shared_ptr<Object>& target) {
    if (!active_ || targetLocked_) return *this;
    target_ = target;
    targetRaw_ = target.get();
    return *this;
}

void Tween::LockTarget(const std::shared_ptr<Object>& target) {
    target_ = target;
    targetRaw_ = target.get();
    targetLocked_ = true;
    if (IsNull(target)) Die(false);
}

Tween& Tween::WithAutoKill(bool on) {
    if (active_) autoKill_ = on;
    return *this;
}

Tween& Tween::SetCallback(Callback Extras::*which, Callback callback) {
    if (!active_) return *this;
    Extras& extras = MutableExtras();
    Callback& slot = extras.*which;
    slot = std::move(callback);
    // Fire has moved the running callback out of its slot; the flag stops it from being put back
    // over this new one, even when the new one is empty.
    if (extras.firing == &slot) extras.firingReplaced = true;
    return *this;
}

Tween& Tween::WhenStarted(Callback callback) { return SetCallback(&Extras::start, std::move(callback)); }
Tween& Tween::WhenUpdated(Callback callback) { return SetCallback(&Extras::update, std::move(callback)); }
Tween& Tween::WhenLoopCompleted(Callback callback) { return SetCallback(&Extras::loop, std::move(callback)); }
Tween& Tween::WhenCompleted(Callback callback) { return SetCallback(&Extras::complete, std::move(callback)); }
Tween& Tween::WhenKilled(Callback callback) { return SetCallback(&Extras::kill, std::move(callback)); }

// ---- state ----

bool Tween::TargetGone() const {
    if (!targetRaw_) return false;
    // expired() is tested first so that the raw pointer is not followed into a freed object.
    return target_.expired() || targetRaw_->IsDestroyed();
}

bool Tween::Usable() {
    if (!active_) return false;
    if (TargetGone()) {
        Die(false);
        return false;
    }
    return true;
}

bool Tween::IsActive() const { return active_ && !TargetGone(); }

bool Tween::IsPlaying() const { return IsActive() && playing_ && !complete_; }

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return static_cast<float>(time_);
    if (complete_) return duration_;
    // With duration 2 and one completed loop, time 2.5 reads as 0.5 within the current loop.
    return static_cast<float>(time_ - static_cast<double>(completedLoops_) * duration_);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

std::shared_ptr<Object> Tween::Target() const {
    if (TargetGone()) return nullptr;
    return target_.lock();
}

double Tween::Span() const {
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * loops_;
}

// ---- control ----

void Tween::Complete() {
    if (owner_ || complete_ || !Usable()) return;
    // When this runs inside a callback, the new generation makes the MoveTo or Advance further up
    // the call stack stop.
    ++generation_;
    if (!started_) {
        delayElapsed_ = delay_;
        Begin();
        if (!active_) return;
    }
    // An endless tween ends with its current loop.
    if (loops_ < 0) loops_ = completedLoops_ + 1;
    MoveTo(Span());
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    // Complete() may already have killed the tween through Finish; Die then returns at once, so
    // the kill callback does not run twice.
    if (complete) Complete();
    Die(true);
}

Tween& Tween::Pause() {
    if (!owner_ && Usable()) playing_ = false;
    return *this;
}

Tween& Tween::Play() {
    if (!owner_ && Usable()) playing_ = true;
    return *this;
}

Tween& Tween::Restart(bool includeDelay) {
    if (owner_ || !Usable()) return *this;
    ++generation_;
    time_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    playing_ = true;
    delayElapsed_ = includeDelay ? 0.0 : delay_;
    // started_ stays true, so Begin is not run again and the first start values are reused.
    if (started_) ShowStart();
    return *this;
}

bool Tween::ChangeEndFrom(const Any&, float) { return false; }

void Tween::ShowStart() {
    Rewind();
    RenderLoop(0.0);
}

void Tween::ReleaseBindings() {
    extras_.reset();
    target_.reset();
}

void Tween::RestartFromCurrent(float newDuration) {
    if (newDuration >= 0.0f) given_ = newDuration;
    if (started_) {
        ++generation_;
        delayElapsed_ = delay_;
        time_ = 0;
        completedLoops_ = 0;
        complete_ = false;
        playing_ = true;
    }
    if (speedBased_ && !owner_) {
        ResolveSpeed();
    } else {
        duration_ = given_ > 0.0f ? given_ : 0.0f;
    }
}

// ---- running ----

void Tween::Fire(Callback Extras::*which) {
    if (!extras_) return;
    Callback& slot = extras_.get()->*which;
    if (!slot) return;
    // Moved out for the call, so that the callback may replace or remove itself; it does not run re-entrantly.
    Callback call = std::move(slot);
    slot = nullptr;
    // A callback may fire another one, for instance by calling Kill() from an update, so the outer
    // slot's marks are saved and put back.
    Callback* outerFiring = extras_->firing;
    const bool outerReplaced = extras_->firingReplaced;
    extras_->firing = &slot;
    extras_->firingReplaced = false;
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    } catch (...) {
        EngineLog::LogException("a tween callback failed with an unknown error");
    }
    // The callbacks may be gone when the tween was dropped during the call.
    if (!extras_) return;
    const bool replaced = extras_->firingReplaced;
    extras_->firing = outerFiring;
    extras_->firingReplaced = outerReplaced;
    if (active_ && !replaced) extras_.get()->*which = std::move(call);
}

void Tween::ResolveSpeed() {
    if (!active_) return;
    float distance = Distance();
    duration_ = given_ > 0.0f ? distance / given_ : 0.0f;
}

void Tween::Begin() {
    started_ = true;
    // Startup stores the start and end that Distance() measures, so it must precede ResolveSpeed;
    // the start callback then sees the resolved duration.
    Startup();
    if (speedBased_ && !owner_) ResolveSpeed();
    Fire(&Extras::start);
}

void Tween::Advance(float dt, float unscaledDt) {
    if (!playing_ || complete_) return;
    if (TargetGone()) {
        Die(false);
        return;
    }
    double step = unscaled_ ? unscaledDt : dt;
    if (step <= 0) return;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += step;
        if (delayElapsed_ < delay_ - kTimeEpsilon) return;
        // The part of the frame past the delay goes into movement: delay 0.5, 0.45 gone and a step
        // of 0.1 leave 0.05.
        step = delayElapsed_ - delay_;
        if (step < 0) step = 0;
        delayElapsed_ = delay_;
    }
    if (!started_) {
        std::uint32_t generation = generation_;
        Begin();
        if (!active_ || generation != generation_) return;
    }
    MoveTo(time_ + step);
}

void Tween::RenderLoop(double position) {
    float p = position <= 0.0 ? 0.0f : (position >= 1.0 ? 1.0f : static_cast<float>(position));
    // Odd loops of a yoyo run backwards: with one loop completed, position 0.25 becomes 0.75
    // before easing.
    if (loopMode_ == LoopMode::Yoyo && (completedLoops_ & 1)) p = 1.0f - p;
    float eased = extras_ && extras_->curve ? extras_->curve(p) : Easing::Evaluate(ease_, p, easeParam_, easePeriod_);
    Render(eased);
}

// Crosses each loop end separately, so that a long frame does not swallow their renders and
// callbacks. With duration 1, three loops and a move from 0.9 to 2.2, it renders the ends at 1 and
// 2, then 0.2 of the third loop.
void Tween::MoveTo(double target) {
    const double d = duration_;
    const bool endless = loops_ < 0;
    const double span = Span();
    if (target < 0) target = 0;
    if (target < time_) {
        MoveBack(target);
        return;
    }
    const std::uint32_t generation = generation_;
    if (d <= kTimeEpsilon) {
        // No time to spend: one step to the end (or, endless, the end of the first loop).
        time_ = endless ? 0.0 : span;
        // Set to the last loop so that yoyo parity is right: two yoyo loops render with
        // completedLoops_ at 1 and land on the start value.
        if (!endless) completedLoops_ = loops_ - 1;
        RenderLoop(1.0);
        Fire(&Extras::update);
        if (!active_ || generation != generation_) return;
        ++completedLoops_;
        Fire(&Extras::loop);
        if (!active_ || generation != generation_) return;
        if (endless) loops_ = completedLoops_;
        Finish();
        return;
    }
    if (!endless && target > span - kTimeEpsilon) target = span;
    bool crossed = false;
    for (;;) {
        const double loopEnd = static_cast<double>(completedLoops_ + 1) * d;
        if (loopEnd > target + kTimeEpsilon) break;
        time_ = loopEnd;
        // completedLoops_ still names the loop being ended here, which RenderLoop needs for yoyo;
        // it grows after the update callback.
        RenderLoop(1.0);
        Fire(&Extras::update);
        if (!active_ || generation != generation_) return;
        ++completedLoops_;
        Fire(&Extras::loop);
        if (!active_ || generation != generation_) return;
        if (!endless && completedLoops_ >= loops_) {
            Finish();
            return;
        }
        // A yoyo loop continues from where the last one ended, so it has nothing to rewind.
        if (loopMode_ == LoopMode::Restart) Rewind();
        crossed = true;
    }
    // A leftover of float rounding past a loop's end stays at the end.
    if (target <= time_ + (crossed ? kTimeEpsilon : 0.0)) return;
    time_ = target;
    RenderLoop((target - static_cast<double>(completedLoops_) * d) / d);
    Fire(&Extras::update);
}

// Works out the loop from the target time alone and fires just the update callback; loop and
// completion callbacks do not run in reverse.
void Tween::MoveBack(double target) {
    const double d = duration_;
    time_ = target;
    complete_ = false;
    if (d <= kTimeEpsilon) {
        completedLoops_ = 0;
        RenderLoop(0.0);
    } else {
        // A time right on a boundary belongs to the end of the earlier loop: target 2 with
        // duration 1 gives loop 1 at position 1, not loop 2 at position 0.
        int loop = target > 0 ? static_cast<int>(std::ceil(target / d - kTimeEpsilon)) - 1 : 0;
        completedLoops_ = loop < 0 ? 0 : loop;
        RenderLoop((target - static_cast<double>(completedLoops_) * d) / d);
    }
    Fire(&Extras::update);
}

void Tween::Finish() {
    complete_ = true;
    const std::uint32_t generation = generation_;
    Fire(&Extras::complete);
    // The callback may have restarted the tween, and killing it now would undo that.
    if (!active_ || generation != generation_ || !complete_) return;
    if (autoKill_ && !owner_) Die(true);
}

void Tween::Die(bool notify) {
    if (!active_) return;
    ++generation_;
    playing_ = false;
    // Cleared before the callback, so a Kill() from inside it does nothing and Fire discards the
    // callback instead of restoring it.
    active_ = false;
    if (notify) Fire(&Extras::kill);
}

// Hands timing to the sequence: the tween's own delay counts as spent, endless looping becomes one
// loop, and given_ is read as seconds even if it was a speed.
void Tween::Nest(Sequence* owner) {
    owner_ = owner;
    if (loops_ < 0) loops_ = 1;
    speedBased_ = false;
    duration_ = given_ > 0.0f ? given_ : 0.0f;
    delayElapsed_ = delay_;
}

void Tween::NestedMoveTo(double time) {
    if (!started_) {
        std::uint32_t generation = generation_;
        Begin();
        if (!active_ || generation != generation_) return;
    }
    MoveTo(time);
}

void Tween::NestedRewind() {
    time_ = 0;
    completedLoops_ = 0;
    complete_ = false;
    // A step that had started keeps started_, so the next NestedMoveTo reuses the start values
    // already read.
    ShowStart();
}

}  // namespace vornel::tween
