/*
 * Keeps a clip's events in time order, whether they are set together or added singly, and skips
 * null ones. Sorting happens on entry, so changing an event's time later does not move it.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* AnimationEvent::Type() const { return TypeRegistry::Instance().Find<AnimationEvent>(); }

AnimationClip::AnimationClip(std::string name_, float length_, bool loop)
    : name(std::move(name_)), length(length_), isLooping(loop) {}

const TypeInfo* AnimationClip::Type() const { return TypeRegistry::Instance().Find<AnimationClip>(); }

void AnimationClip::SetEvents(const std::vector<std::shared_ptr<AnimationEvent>>& events) {
    events_.clear();
    for (const auto& e : events)
        if (e) events_.push_back(e);
    // The stable sort keeps events of equal time in the order given.
    std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
}

void AnimationClip::AddEvent(const std::shared_ptr<AnimationEvent>& event) {
    if (!event) return;
    // Finds the first later event, so a new event at time 1 goes behind those already at 1. This
    // needs a sorted list.
    auto at = std::upper_bound(events_.begin(), events_.end(), event->time,
                               [](float t, const auto& e) { return t < e->time; });
    events_.insert(at, event);
}

}  // namespace vornel
