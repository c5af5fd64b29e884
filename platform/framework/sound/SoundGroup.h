#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}  // namespace vornel

namespace vornel::fw {

class SoundAgent;

// A named set of sound agents with a shared volume and mute switch (SoundComponent::AddSoundGroup). Its agents
// sit on child objects of the group's object below the sound manager's object.
class SoundGroup final : public Object {
public:
    SoundGroup(std::string name, bool avoidBeingReplacedBySamePriority, bool mute, float volume);
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    // Whether a new sound of the same priority leaves a playing one alone when no agent is free.
    bool AvoidBeingReplacedBySamePriority() const { return avoidBeingReplacedBySamePriority_; }
    void SetAvoidBeingReplacedBySamePriority(bool value) { avoidBeingReplacedBySamePriority_ = value; }
    // Mutes every sound of the group (their own settings stay).
    bool Mute() const { return mute_; }
    void SetMute(bool value) { mute_ = value; }
    // 0 to 1 (clamped), multiplied into every sound of the group.
    float Volume() const { return volume_; }
    void SetVolume(float value);

    int SoundAgentCount() const;
    // The live agents, free ones included.
    std::vector<std::shared_ptr<SoundAgent>> GetAllSoundAgents() const;
    // The group's object below the sound manager's object.
    std::shared_ptr<SceneObject> GetSceneObject() const { return object_.Lock(); }

private:
    friend class SoundComponent;

    std::string name_;
    bool avoidBeingReplacedBySamePriority_;
    bool mute_;
    float volume_ = 1;
    std::vector<std::shared_ptr<SoundAgent>> agents_;
    Ref<SceneObject> object_;
};

}  // namespace vornel::fw
