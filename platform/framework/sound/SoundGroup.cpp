/*
 * Holds the parts of a sound group that need the full agent type or a range check: its volume is
 * kept within 0 to 1, and its agents are reported without the entries that IsNull rejects.
 */
#include "platform/framework/sound/SoundGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/sound/SoundAgent.h"

namespace vornel::fw {

SoundGroup::SoundGroup(std::string name, bool avoidBeingReplacedBySamePriority, bool mute, float volume)
    : name_(std::move(name)), avoidBeingReplacedBySamePriority_(avoidBeingReplacedBySamePriority), mute_(mute) {
    // Goes through the setter so that a starting volume obeys the same limits as a later change.
    SetVolume(volume);
}

const TypeInfo* SoundGroup::Type() const { return TypeRegistry::Instance().Find<SoundGroup>(); }

// NaN is tested first because std::clamp would pass it through; it becomes 0, while 1.5 becomes 1
// and -0.2 becomes 0.
void SoundGroup::SetVolume(float value) { volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Can be lower than agents_.size(), since null entries stay in the list.
int SoundGroup::SoundAgentCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const auto& a) { return !IsNull(a); }));
}

std::vector<std::shared_ptr<SoundAgent>> SoundGroup::GetAllSoundAgents() const {
    std::vector<std::shared_ptr<SoundAgent>> live;
    for (const auto& a : agents_)
        if (!IsNull(a)) live.push_back(a);
    return live;
}

}  // namespace vornel::fw
