#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::tween {
class Tween;
}

namespace vornel::ui {

class UiComponent;
class UiObject;

// One animated value of a transition: from `time` seconds after the start, `property` of the child named `target`
// (the component itself when empty) runs from `from` (the value it has then, when not given) to `to` over
// `duration` seconds with `ease`.
struct UiTransitionItem {
    float time = 0;
    float duration = 0;
    std::string target;
    TransitionProperty property = TransitionProperty::Alpha;
    std::optional<float> from;
    float to = 0;
    tween::Ease ease = tween::Ease::Linear;
};

// A named animation of a component: its items run through the tween library, all together, one round after
// another. The transition is playing from Play until its last round ends (then the completion callback runs) or
// until Stop. Its tweens are bound to the component: disposing the component ends them without callbacks. A child
// disposed while it plays is skipped.
class UiTransition : public Object {
public:
    using Callback = std::function<void()>;

    explicit UiTransition(std::string name = {});
    ~UiTransition() override;
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::shared_ptr<UiComponent> Owner() const { return owner_.lock(); }

    void AddItem(const UiTransitionItem& item);
    const std::vector<UiTransitionItem>& Items() const { return items_; }
    // The seconds one round lasts: the latest end of an item.
    float TotalDuration() const;

    // `times` rounds (-1: endless; 0 counts as 1) after `delay` seconds. Playing again first stops the running play
    // without its callback.
    void Play();
    void Play(Callback onComplete);
    void Play(int times, float delay, Callback onComplete);
    // With setToComplete every item jumps to its end value; with processCallback the completion callback runs.
    void Stop(bool setToComplete = true, bool processCallback = false);
    bool Playing() const { return playing_; }

    // Package transitions that play by themselves when their component is made.
    bool AutoPlay() const { return autoPlay_; }
    void SetAutoPlay(bool on) { autoPlay_ = on; }
    int AutoPlayTimes() const { return autoPlayTimes_; }
    void SetAutoPlayTimes(int times) { autoPlayTimes_ = times; }

    // Stops without callback and forgets the owner.
    void Dispose();

private:
    friend class UiComponent;

    void StartRound();
    void ItemDone(unsigned generation);
    void KillTweens();
    std::shared_ptr<UiObject> TargetOf(const UiTransitionItem& item) const;
    static float Read(const UiObject& target, TransitionProperty property);
    static void Write(UiObject& target, TransitionProperty property, float value);

    std::string name_;
    std::weak_ptr<UiComponent> owner_;
    std::vector<UiTransitionItem> items_;
    std::vector<std::shared_ptr<tween::Tween>> tweens_;
    Callback onComplete_;
    int remaining_ = 0;  // rounds still to play after this one; -1 endless
    int pending_ = 0;    // items of the round not finished
    float delay_ = 0;
    unsigned generation_ = 0;
    bool playing_ = false;
    bool autoPlay_ = false;
    int autoPlayTimes_ = 1;
};

}  // namespace vornel::ui
