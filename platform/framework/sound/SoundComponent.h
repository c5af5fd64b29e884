#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Vector3.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/sound/PlaySoundErrorCode.h"

namespace vornel {
class SceneObject;
}  // namespace vornel

namespace vornel::fw {

class PlaySoundParams;
class ResourceComponent;
class SoundAgent;
class SoundGroup;

// The framework's sound manager: sound groups of agents, and sounds played by asset name.
//
// PlaySound returns a new serial id at once and loads the clip through the resource manager. When the clip
// arrives (a later frame) the sound takes a free agent of its group; when none is free it replaces the
// sound of lowest priority (the oldest among equals) if that priority is lower than its own, or equal and
// the group does not avoid being replaced by the same priority; otherwise it fails. A start is reported as
// PlaySoundSuccessEventArgs, every failure as PlaySoundFailureEventArgs with an error code, always in a frame
// after the call (a failure nobody subscribed to is logged as a warning). A replaced sound just stops.
//
// The headless engine renders no audio: a playing sound's time advances in this component's Update at |Pitch|
// times the unscaled frame time (the game's time scale does not slow sounds down), and a sound that is not
// looping frees its agent once its time reaches the clip's length. Fades (fade-in, fading stops and pauses)
// run on unscaled time too. A sound bound to an object follows its position and stops when the object is
// destroyed. Each agent holds its clip from the resource manager until the sound ends. Main thread only.
class SoundComponent : public FrameworkComponent {
public:
    SoundComponent();
    ~SoundComponent() override;
    const TypeInfo* Type() const override;

    // Adds a group with soundAgentHelperCount agents on new objects below this component's object; false
    // (nothing added) for an empty name, a name taken or a negative count. Throws FrameworkException when
    // the component is not on a scene object.
    bool AddSoundGroup(const std::string& soundGroupName, std::int32_t soundAgentHelperCount);
    bool AddSoundGroup(const std::string& soundGroupName, bool soundGroupAvoidBeingReplacedBySamePriority,
                       bool soundGroupMute, float soundGroupVolume, std::int32_t soundAgentHelperCount);
    bool HasSoundGroup(const std::string& soundGroupName) const;
    std::shared_ptr<SoundGroup> GetSoundGroup(const std::string& soundGroupName) const;
    std::vector<std::shared_ptr<SoundGroup>> GetAllSoundGroups() const;
    std::int32_t SoundGroupCount() const { return static_cast<std::int32_t>(groups_.size()); }

    // priority is the asset-load priority, accepted for callers' sake (the resource manager serves requests
    // in order); the sound's own priority is PlaySoundParams.Priority. Null params play with the defaults.
    std::int32_t PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                           std::int32_t priority = 0, const std::shared_ptr<PlaySoundParams>& playSoundParams = nullptr,
                           const Any& userData = {});
    // Bound: the sound follows the object and stops when it is destroyed.
    std::int32_t PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, std::int32_t priority,
                           const std::shared_ptr<PlaySoundParams>& playSoundParams,
                           const std::shared_ptr<SceneObject>& bindingObject, const Any& userData = {});
    std::int32_t PlaySound(const std::string& soundAssetName, const std::string& soundGroupName, std::int32_t priority,
                           const std::shared_ptr<PlaySoundParams>& playSoundParams, const Vector3& worldPosition,
                           const Any& userData = {});

    bool IsLoadingSound(std::int32_t serialId) const;
    std::vector<std::int32_t> GetAllLoadingSoundSerialIds() const;
    // Whether the sound holds an agent (paused or fading out included).
    bool IsPlayingSound(std::int32_t serialId) const;
    std::vector<std::int32_t> GetAllPlayingSoundSerialIds() const;
    // The agent holding the sound; null when it does not hold one.
    std::shared_ptr<SoundAgent> GetSoundAgent(std::int32_t serialId) const;

    // A loading sound is dropped when its clip arrives (no events); a playing one stops now, or fades out
    // over fadeOutSeconds and then stops. False when the sound neither loads nor plays.
    bool StopSound(std::int32_t serialId, float fadeOutSeconds = 0);
    void StopAllLoadedSounds(float fadeOutSeconds = 0);
    void StopAllLoadingSounds();
    // False when the sound does not play (or is paused or stopping already). A pause with a fade fades out
    // first; resuming fades back in to full volume.
    bool PauseSound(std::int32_t serialId, float fadeOutSeconds = 0);
    bool ResumeSound(std::int32_t serialId, float fadeInSeconds = 0);

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Request;
    struct Refusal;

    std::int32_t Play(const std::string& soundAssetName, const std::string& soundGroupName,
                      const std::shared_ptr<PlaySoundParams>& playSoundParams,
                      const std::shared_ptr<SceneObject>& bindingObject, const Vector3* worldPosition,
                      const Any& userData);
    void OnClipLoaded(std::int32_t serialId, const std::shared_ptr<Object>& asset,
                      const std::shared_ptr<ResourceComponent>& source);
    void OnClipFailed(std::int32_t serialId, const std::string& errorMessage);
    void Fail(std::int32_t serialId, const Request& request, PlaySoundErrorCode errorCode,
              const std::string& errorMessage);
    std::shared_ptr<SoundAgent> PickAgent(const SoundGroup& group, std::int32_t priority) const;
    void Release(SoundAgent& agent);
    void Advance(SoundAgent& agent, float dt, std::int32_t now);
    void ReleaseAll();

    std::vector<std::shared_ptr<SoundGroup>> groups_;
    std::map<std::int32_t, std::unique_ptr<Request>> loading_;
    std::vector<Refusal> refusals_;
    std::int32_t lastSerialId_ = 0;
    std::uint64_t playOrder_ = 0;
};

}  // namespace vornel::fw
