/*
 * Plays a list of timed property changes on a component and its children as tweens, in one or more
 * rounds. Play sets the counters and calls StartRound, which makes one tween per item; each
 * finished tween calls ItemDone, which starts the next round or ends the play and runs the
 * callback. generation_ ties completions to the play that made them, so those of a replaced or
 * stopped play are ignored.
 */
#include "platform/uikit/UiTransition.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/tween/ValueTween.h"
#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

UiTransition::UiTransition(std::string name) : name_(std::move(name)) {}

// The callback is not run here; the tweens hold only weak references, so they cannot keep the
// transition alive.
UiTransition::~UiTransition() { KillTweens(); }

const TypeInfo* UiTransition::Type() const { return TypeRegistry::Instance().Find<UiTransition>(); }

void UiTransition::AddItem(const UiTransitionItem& item) { items_.push_back(item); }

float UiTransition::TotalDuration() const {
    float total = 0;
    // With items at 0.5 lasting 1 and at 1 lasting 0.2 the result is 1.5. The start delay and
    // further rounds are not counted.
    for (const auto& it : items_) total = std::max(total, it.time + it.duration);
    return total;
}

void UiTransition::Play() { Play(1, 0, {}); }

void UiTransition::Play(Callback onComplete) { Play(1, 0, std::move(onComplete)); }

void UiTransition::Play(int times, float delay, Callback onComplete) {
    KillTweens();
    // Makes completions still carrying the earlier number fail the check in ItemDone.
    ++generation_;
    playing_ = true;
    onComplete_ = std::move(onComplete);
    if (times == 0) times = 1;
    // Counts the rounds after the first: 3 gives 2, 1 gives 0, and a negative number gives -1 for
    // endless.
    remaining_ = times < 0 ? -1 : times - 1;
    delay_ = std::max(delay, 0.0f);
    StartRound();
}

// Looks the target up by name on each call, so a child removed or disposed during the play yields
// null and is skipped.
std::shared_ptr<UiObject> UiTransition::TargetOf(const UiTransitionItem& item) const {
    auto owner = Owner();
    if (!owner || owner->IsDisposed()) return nullptr;
    if (item.target.empty()) return owner;
    auto child = owner->GetChild(item.target);
    return child && !child->IsDisposed() ? child : nullptr;
}

float UiTransition::Read(const UiObject& target, TransitionProperty property) {
    switch (property) {
        case TransitionProperty::Alpha: return target.Alpha();
        case TransitionProperty::X: return target.X();
        case TransitionProperty::Y: return target.Y();
        case TransitionProperty::ScaleX: return target.ScaleX();
        case TransitionProperty::ScaleY: return target.ScaleY();
    }
    return 0;
}

void UiTransition::Write(UiObject& target, TransitionProperty property, float value) {
    switch (property) {
        case TransitionProperty::Alpha: target.SetAlpha(value); break;
        case TransitionProperty::X: target.SetX(value); break;
        case TransitionProperty::Y: target.SetY(value); break;
        case TransitionProperty::ScaleX: target.SetScaleX(value); break;
        case TransitionProperty::ScaleY: target.SetScaleY(value); break;
    }
}

void UiTransition::StartRound() {
    tweens_.clear();
    auto owner = Owner();
    if (!owner || owner->IsDisposed() || items_.empty()) {
        // Nothing to animate: the play ends at once.
        ItemDone(generation_);
        return;
    }
    // Set before the tweens exist, as ItemDone counts this down to find the end of the round.
    pending_ = static_cast<int>(items_.size());
    const unsigned generation = generation_;
    // The transition owns its tweens and they own these closures, so a strong reference would form
    // a cycle.
    std::weak_ptr<UiTransition> weak = SharedAs<UiTransition>();
    for (const auto& item : items_) {
        // The closures outlive this loop and AddItem may reallocate items_, so they keep their own
        // copy.
        const UiTransitionItem copy = item;
        auto get = [weak, copy]() {
            auto t = weak.lock();
            auto target = t ? t->TargetOf(copy) : nullptr;
            return target ? Read(*target, copy.property) : 0.0f;
        };
        auto set = [weak, copy](float v) {
            auto t = weak.lock();
            if (!t) return;
            if (auto target = t->TargetOf(copy)) Write(*target, copy.property, v);
        };
        std::shared_ptr<tween::FloatTween> tween;
        if (item.from) {
            tween = tween::FloatTween::Between(*item.from, item.to, item.duration, set);
        } else {
            // Without a given start value the tween gets `get` to read the target's current value.
            tween = tween::FloatTween::To(get, set, item.to, item.duration);
        }
        // With a delay of 1 and an item time of 0.5 the item starts after 1.5 seconds in the first
        // round.
        tween->WithEase(item.ease).WithDelay(delay_ + item.time).WithTarget(owner);
        tween->WhenCompleted([weak, generation] {
            if (auto t = weak.lock()) t->ItemDone(generation);
        });
        tweens_.push_back(tween);
    }
    // The delay applies to the first round only; later rounds use just the item times.
    delay_ = 0;
}

void UiTransition::ItemDone(unsigned generation) {
    if (generation != generation_ || !playing_) return;
    if (--pending_ > 0) return;
    if (remaining_ != 0 && !items_.empty() && Owner()) {
        // Endless play keeps remaining_ at -1, so it is not counted down.
        if (remaining_ > 0) --remaining_;
        StartRound();
        return;
    }
    playing_ = false;
    tweens_.clear();
    // Taken out of the member before the call, so the callback may call Play again without its new
    // onComplete_ being cleared afterwards.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback) callback();
}

void UiTransition::KillTweens() {
    // The list is emptied before any Kill, so the loop runs over a local copy that nothing reached
    // from Kill can change.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& t : tweens)
        if (t->IsActive()) t->Kill();
}

void UiTransition::Stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    // Done before killing the tweens, so a completion arriving meanwhile is ignored by ItemDone.
    ++generation_;
    playing_ = false;
    KillTweens();
    if (setToComplete) {
        // Items in time order, so the one that ends last sets the value.
        std::vector<const UiTransitionItem*> order;
        for (const auto& it : items_) order.push_back(&it);
        // If two items move X and end at 1 and 2 seconds, the second is written last and its value
        // stays. Equal ends keep the order of items_.
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return a->time + a->duration < b->time + b->duration;
        });
        for (const auto* it : order)
            if (auto target = TargetOf(*it)) Write(*target, it->property, it->to);
    }
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (processCallback && callback) callback();
}

void UiTransition::Dispose() {
    // Stop returns at once when nothing is playing; the owner is released either way, after which
    // TargetOf finds no target.
    Stop(false, false);
    owner_.reset();
}

}  // namespace vornel::ui
