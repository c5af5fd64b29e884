#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/animation/AnimationEvent.h"

namespace vornel {

// A piece of animation as content describes it: a name, a length in seconds, whether it loops, and its events.
// Clips are shared by every animator whose controller uses them.
class AnimationClip final : public Object {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop);
    const TypeInfo* Type() const override;

    std::string name;
    float length = 0;
    float frameRate = 30;
    bool isLooping = false;

    const std::vector<std::shared_ptr<AnimationEvent>>& Events() const { return events_; }
    // Replaces the events (kept in time order).
    void SetEvents(const std::vector<std::shared_ptr<AnimationEvent>>& events);
    void AddEvent(const std::shared_ptr<AnimationEvent>& event);

private:
    std::vector<std::shared_ptr<AnimationEvent>> events_;
};

}  // namespace vornel
