#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace vornel::tween {

// A tween made of steps on its own timeline: tweens, intervals and callbacks. A step's tween leaves the
// manager and follows the sequence (its own delay shifts it on the timeline; an endless step runs once; it
// ignores speed-based timing and the time scale setting). The sequence's duration is the end of its last step;
// it loops, eases (linear by default), pauses and completes as any tween. Steps are added before the
// sequence starts; a tween that has started, is killed or already belongs to a sequence (or contains this
// one) is refused with a warning.
//
// Moving forward, steps are applied in the order added and callbacks run when the time passes them (a
// callback at 0 runs when the sequence starts each loop); moving back (yoyo loops, overshooting eases) steps
// are applied in reverse order and callbacks run when passed backwards. A restart loop rewinds every step to
// its start, last added first.
class Sequence final : public Tween {
public:
    explicit Sequence(Token);
    // A new empty sequence, playing (it completes in its first frame unless steps are added before).
    static std::shared_ptr<Sequence> Create();
    const TypeInfo* Type() const override;

    // At the end of the timeline.
    Sequence& Append(const std::shared_ptr<Tween>& tween);
    // At the start time of the step appended last (0 when none).
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    // At `at` seconds (negative counts as 0); the timeline grows when the step ends beyond it.
    Sequence& Insert(float at, const std::shared_ptr<Tween>& tween);
    // The same for a tween at hand, as settings chains give it (`Append(MoveTo(...)->WithEase(...))`).
    Sequence& Append(Tween& tween) { return Append(Share(tween)); }
    Sequence& Join(Tween& tween) { return Join(Share(tween)); }
    Sequence& Insert(float at, Tween& tween) { return Insert(at, Share(tween)); }
    // An empty stretch at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    // A callback at the end of the timeline, or at `at` seconds.
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float at, Callback callback);

    int StepCount() const { return static_cast<int>(steps_.size()); }

protected:
    void Render(float progress) override;
    void Rewind() override;
    void ShowStart() override;
    void ReleaseBindings() override;

private:
    struct Step {
        std::shared_ptr<Tween> tween;  // null for a callback
        Callback callback;
        double at = 0;    // where the step's own time 0 lies on the timeline
        double span = 0;  // its length (every loop)
    };

    static std::shared_ptr<Tween> Share(Tween& tween);
    bool Accept(const std::shared_ptr<Tween>& tween, const char* operation);
    bool CanGrow(const char* operation) const;
    void Place(const std::shared_ptr<Tween>& tween, double at);
    void Grow(double end);
    void Forward(double from, double to);
    void Backward(double from, double to);
    void RunCallback(std::size_t index);

    std::vector<Step> steps_;
    double length_ = 0;
    double lastAppendAt_ = 0;
    double previous_ = -1;  // timeline position last applied; -1 before the start of a loop
};

}  // namespace vornel::tween
