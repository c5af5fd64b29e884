#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace vornel::tween {

class Sequence;
class TweenManager;

// What a tween does after each loop: start again from the start value, or run back to it.
enum class LoopMode : std::int32_t { Restart = 0, Yoyo = 1 };

// A change of values over time, ticked by the TweenManager once per frame. A new tween plays at once: its
// first frame is the next frame of the engine (a tween made during a frame first moves in the following one).
// After its delay it reads its start values (the start callback runs), then each frame moves it on by the
// frame's delta (scaled, or unscaled when it ignores the time scale) and applies the eased value (the update
// callback runs). Each loop ends with the loop callback; the last with the completion callback; then, unless
// auto-kill is off, the tween is killed (the kill callback runs) and drops its callbacks.
//
// Settings (With...) and callbacks (When...) are made before the tween starts and return the tween for
// chaining; on a killed tween they do nothing. A tween bound to a target object (WithTarget; transform
// tweens are bound to their transform) dies silently when the target is destroyed: no callback runs and the
// value is left as it was. An exception from a callback is logged and the tween goes on; one from a value
// getter, setter or curve is logged and kills the tween silently. Main thread only.
class Tween : public Object {
public:
    using Callback = std::function<void()>;
    using Curve = std::function<float(float)>;

    ~Tween() override;
    const TypeInfo* Type() const override;

    // The ease new tweens start with (OutQuad unless changed); punches, shakes and sequences start linear.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Settings.
    Tween& WithEase(Ease ease);
    // Back curves: overshoot (classic 1.70158); elastic curves: amplitude (at least 1) and period as a fraction
    // of the duration (0 or less: the classic one).
    Tween& WithEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // A curve from 0..1 to eased progress (0 at 0 and 1 at 1 for a tween to land on its end); it replaces the
    // ease until an empty curve or WithEase is given.
    Tween& WithCurve(Curve curve);
    // Seconds before the tween starts (negative counts as 0).
    Tween& WithDelay(float seconds);
    // count loops in all (-1: endless; 0 counts as 1).
    Tween& WithLoops(int count, LoopMode mode = LoopMode::Restart);
    // The duration given when the tween was made is then a speed in units per second (degrees per second for
    // rotations); the duration is worked out from the distance when the tween starts, and again when its end
    // value changes. A speed of 0 or less completes at once. Punches, shakes, sequences and the steps of a
    // sequence ignore it.
    Tween& WithSpeedBased(bool on = true);
    // Moves by unscaled time: the engine's time scale does not slow or stop it.
    Tween& WithUnscaledTime(bool on = true);
    // The end value is an offset from the start value.
    Tween& WithRelativeEnd(bool on = true);
    // Binds the tween to an object: it dies silently with it, and KillTweensOf finds it. Null unbinds. Tweens
    // of a transform's values stay bound to their transform.
    Tween& WithTarget(const std::shared_ptr<Object>& target);
    // With auto-kill off, a completed tween stays alive (complete, not playing) and can be restarted.
    Tween& WithAutoKill(bool on);

    // Callbacks (an empty function removes one).
    Tween& WhenStarted(Callback callback);
    Tween& WhenUpdated(Callback callback);
    Tween& WhenLoopCompleted(Callback callback);
    Tween& WhenCompleted(Callback callback);
    Tween& WhenKilled(Callback callback);

    // Control. Steps of a sequence follow their sequence: Complete, Pause, Play and Restart leave them alone
    // (Kill stops one; the sequence then skips it).
    // Jumps to the end (starting first when it had not started), applies the end value and runs the update,
    // loop and completion callbacks, then kills it unless auto-kill is off. An endless tween ends after its
    // current loop.
    void Complete();
    // Stops the tween for good; the kill callback runs. With complete, Complete() runs first.
    void Kill(bool complete = false);
    Tween& Pause();
    Tween& Play();
    // Back to the start (to the start of the delay with includeDelay) and playing; the start value is applied
    // at once when the tween had started. The start values read the first time are kept.
    Tween& Restart(bool includeDelay = true);
    // Changes the end value of a tween that can have one (values, moves, jumps, turns) from a value of its own
    // kind; false for other kinds. See ValueTween::ChangeEndValue.
    virtual bool ChangeEndFrom(const Any& value, float newDuration);

    // State.
    // Not killed (and not dead with its target).
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const { return complete_; }
    // The delay is over and the start values were read.
    bool IsStarted() const { return started_; }
    // A step of a sequence.
    bool IsNested() const { return owner_ != nullptr; }
    // Seconds moved since the delay ended: over every loop, or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop's seconds, or every loop's (infinity for endless tweens). A speed-based tween's duration is
    // known once it has started; before that it is the estimate from its target's current value.
    float Duration(bool includeLoops = false) const;
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    LoopMode GetLoopMode() const { return loopMode_; }
    Ease GetEase() const { return ease_; }
    bool IsSpeedBased() const { return speedBased_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsRelative() const { return relative_; }
    // The bound object, null when unbound or gone.
    std::shared_ptr<Object> Target() const;
    bool IsTargeting(const Object* target) const { return target && targetRaw_ == target; }

protected:
    // Restricts construction to the kinds' factories, which hand the tween to the manager.
    struct Token {
        explicit Token() = default;
    };
    // `duration`: seconds of one loop, or a speed once speed-based.
    explicit Tween(float duration);

    // Reads the start values (when the delay ends, before the start callback).
    virtual void Startup() {}
    // Applies the value at eased progress (0 start, 1 end; eases may overshoot).
    virtual void Render(float progress) = 0;
    // Speed-based tweens: the distance from the current value to the end.
    virtual float Distance() const { return 0.0f; }
    // A restart loop begins.
    virtual void Rewind() {}
    // Restart() of a started tween: shows the start without callbacks.
    virtual void ShowStart();
    // Drops what the tween holds of others (getters, setters, callbacks, target) once it is dead.
    virtual void ReleaseBindings();

    // Called by a kind's ChangeEndValue after it has set its new start and end: a started tween moves again
    // from time 0 of its first loop, its delay done, playing; newDuration < 0 keeps the duration (or speed).
    void RestartFromCurrent(float newDuration);
    void ForbidSpeed() { speedCapable_ = false; }
    // Binds the tween to the object whose values it changes, for good; a missing or destroyed object kills
    // the tween at once, silently.
    void LockTarget(const std::shared_ptr<Object>& target);
    // Active and its target alive; a tween whose target died is killed silently on the way.
    bool Usable();

    // Hands a new tween to the manager.
    template <class T>
    static std::shared_ptr<T> Launch(std::shared_ptr<T> tween) {
        Register(tween);
        return tween;
    }

private:
    friend class Sequence;
    friend class TweenManager;

    struct Extras {
        Callback start, update, loop, complete, kill;
        Curve curve;
        Callback* firing = nullptr;  // the slot whose callback runs now
        bool firingReplaced = false;  // that slot was set while its callback ran
    };

    static void Register(const std::shared_ptr<Tween>& tween);
    Extras& MutableExtras();
    Tween& SetCallback(Callback Extras::*which, Callback callback);
    void Fire(Callback Extras::*which);
    bool TargetGone() const;

    // One frame for a tween the manager drives.
    void Advance(float dt, float unscaledDt);
    void Begin();
    // Moves to `time` past the delay (clamped to the tween's span), crossing loop ends on the way.
    void MoveTo(double time);
    void MoveBack(double time);
    // Applies the value at `position` (0..1) of the current loop, honouring yoyo loops and the ease.
    void RenderLoop(double position);
    void ResolveSpeed();
    void Finish();
    void Die(bool notify);
    void Nest(Sequence* owner);
    // Sequences drive their steps with these.
    void NestedMoveTo(double time);
    void NestedRewind();
    double Span() const;

    // Hot state first: the per-frame walk reads these.
    double time_ = 0;          // seconds past the delay
    double delayElapsed_ = 0;  // seconds of the delay gone
    float delay_ = 0;
    float duration_ = 0;  // seconds of one loop
    float given_ = 0;     // the duration or speed given
    float easeParam_;
    float easePeriod_ = 0;
    std::int32_t skipFrame_ = -1;  // the engine frame in which the tween was made: not moved in it
    std::int32_t loops_ = 1;
    std::int32_t completedLoops_ = 0;
    std::uint32_t generation_ = 0;  // changes whenever a control call moves the tween elsewhere
    Ease ease_;
    LoopMode loopMode_ = LoopMode::Restart;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool unscaled_ = false;
    bool speedBased_ = false;
    bool speedCapable_ = true;
    bool relative_ = false;
    bool autoKill_ = true;
    bool targetLocked_ = false;
    Object* targetRaw_ = nullptr;
    std::weak_ptr<Object> target_;
    Sequence* owner_ = nullptr;
    std::unique_ptr<Extras> extras_;
};

}  // namespace vornel::tween
