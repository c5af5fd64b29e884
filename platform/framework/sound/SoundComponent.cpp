/*
 * Plays sounds on the agents of named groups, from request to end. Play gives the request a serial
 * id and either queues a refusal or keeps the request in loading_ while the resource component
 * loads the clip. OnClipLoaded then picks an agent, starts the sound and fires the success event;
 * failures go through Fail. Update reports refusals from earlier frames and advances each busy
 * agent. Every clip that arrives must go back to the component that loaded it, either at once when
 * it is not used or through Release when its sound ends.
 */
#include "platform/framework/sound/SoundComponent.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/Type.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/sound/PlaySoundFailureEventArgs.h"
#include "platform/framework/sound/PlaySoundParams.h"
#include "platform/framework/sound/PlaySoundSuccessEventArgs.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundGroup.h"

namespace vornel::fw {

namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

}  // namespace

// A sound between PlaySound and the arrival of its clip.
struct SoundComponent::Request {
    std::string soundAssetName;
    std::string soundGroupName;
    std::shared_ptr<PlaySoundParams> params;    // the caller's, for the failure event
    std::shared_ptr<PlaySoundParams> settings;  // the values at the call
    Ref<SceneObject> binding;
    // Kept beside the reference because an empty binding alone can't tell a sound that never had
    // an object from one whose object is gone.
    bool bound = false;
    std::optional<Vector3> position;
    Any userData;
    // Taken from a steady clock, so changing the system time can't distort the reported duration.
    Clock::time_point start;
    // Set instead of erasing the entry; when the loader answers, the entry is removed, the clip is
    // given back and no event is fired.
    bool stopped = false;
};

// A play refused at the call, reported in a later frame.
struct SoundComponent::Refusal {
    std::int32_t serialId = 0;
    Request request;
    PlaySoundErrorCode errorCode = PlaySoundErrorCode::Unknown;
    std::string errorMessage;
    // The frame of the call. Update reports the refusal only in a later frame, so the caller has
    // the serial id before the event comes.
    std::int32_t frame = 0;
};

SoundComponent::SoundComponent() = default;

SoundComponent::~SoundComponent() = default;

const TypeInfo* SoundComponent::Type() const { return TypeRegistry::Instance().Find<SoundComponent>(); }

// Adds a group that is not muted, has volume 1 and lets a new sound replace one of the same
// priority.
bool SoundComponent::AddSoundGroup(const std::string& soundGroupName, std::int32_t soundAgentHelperCount) {
    return AddSoundGroup(soundGroupName, false, false, 1.0f, soundAgentHelperCount);
}

// Builds a small object tree: the group's object below the manager's, and one object with a
// SoundAgent for each voice below that. Returns false for an empty name, a negative count or a
// name already in use. A count of 0 is accepted, but Play then refuses each sound for that group
// with SoundGroupHasNoAgent.
bool SoundComponent::AddSoundGroup(const std::string& soundGroupName, bool soundGroupAvoidBeingReplacedBySamePriority,
                                   bool soundGroupMute, float soundGroupVolume, std::int32_t soundAgentHelperCount) {
    auto owner = GetSceneObject();
    if (IsNull(owner))
        throw FrameworkException("Cannot add sound group " + Quoted(soundGroupName) +
                                 ": the sound manager is not on a scene object.");
    if (soundGroupName.empty() || soundAgentHelperCount < 0 || HasSoundGroup(soundGroupName)) return false;
    auto group = std::make_shared<SoundGroup>(soundGroupName, soundGroupAvoidBeingReplacedBySamePriority,
                                              soundGroupMute, soundGroupVolume);
    auto groupObject = SceneObject::Create("Sound Group - " + soundGroupName, owner->GetTransform());
    group->object_ = groupObject;
    for (std::int32_t i = 0; i < soundAgentHelperCount; ++i) {
        auto agentObject = SceneObject::Create("Sound Agent " + std::to_string(i), groupObject->GetTransform());
        auto agent = agentObject->AddComponent<SoundAgent>();
        // An agent that could not be added is skipped, so the group can end up with fewer voices
        // than asked for.
        if (!agent) continue;
        // The group holds its agents strongly and each agent points back weakly, which avoids an
        // ownership cycle.
        agent->group_ = group;
        group->agents_.push_back(agent);
    }
    groups_.push_back(group);
    return true;
}

bool SoundComponent::HasSoundGroup(const std::string& soundGroupName) const {
    return GetSoundGroup(soundGroupName) != nullptr;
}

std::shared_ptr<SoundGroup> SoundComponent::GetSoundGroup(const std::string& soundGroupName) const {
    for (const auto& g : groups_)
        if (g->Name() == soundGroupName) return g;
    return nullptr;
}

std::vector<std::shared_ptr<SoundGroup>> SoundComponent::GetAllSoundGroups() const { return groups_; }

// The unnamed integer is ignored here and in the overloads below; the sound's priority comes from
// its PlaySoundParams.
std::int32_t SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                       std::int32_t, const std::shared_ptr<PlaySoundParams>& playSoundParams,
                                       const Any& userData) {
    return Play(soundAssetName, soundGroupName, playSoundParams, nullptr, nullptr, userData);
}

std::int32_t SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                       std::int32_t, const std::shared_ptr<PlaySoundParams>& playSoundParams,
                                       const std::shared_ptr<SceneObject>& bindingObject, const Any& userData) {
    return Play(soundAssetName, soundGroupName, playSoundParams, bindingObject, nullptr, userData);
}

std::int32_t SoundComponent::PlaySound(const std::string& soundAssetName, const std::string& soundGroupName,
                                       std::int32_t, const std::shared_ptr<PlaySoundParams>& playSoundParams,
                                       const Vector3& worldPosition, const Any& userData) {
    return Play(soundAssetName, soundGroupName, playSoundParams, nullptr, &worldPosition, userData);
}

// Common path of the PlaySound overloads, which pass a binding object, a position or neither. It
// returns a serial id even when the sound is refused, and the reason follows as a failure event.
std::int32_t SoundComponent::Play(const std::string& soundAssetName, const std::string& soundGroupName,
                                  const std::shared_ptr<PlaySoundParams>& playSoundParams,
                                  const std::shared_ptr<SceneObject>& bindingObject, const Vector3* worldPosition,
                                  const Any& userData) {
    // After 2147483647 the next id is 1. The wrap skips 0, which marks a free agent, and avoids
    // signed overflow.
    lastSerialId_ = lastSerialId_ == std::numeric_limits<std::int32_t>::max() ? 1 : lastSerialId_ + 1;
    const std::int32_t serialId = lastSerialId_;
    auto request = std::make_unique<Request>();
    request->soundAssetName = soundAssetName;
    request->soundGroupName = soundGroupName;
    request->params = IsNull(playSoundParams) ? PlaySoundParams::Create() : playSoundParams;
    // The clip may arrive frames later, so the values are frozen now; the caller can change the
    // record for its next sound without altering this one.
    request->settings = request->params->Clone();
    request->binding = bindingObject;
    // An object already destroyed at the call counts as none, and the sound plays unbound.
    request->bound = !IsNull(bindingObject);
    if (worldPosition) request->position = *worldPosition;
    request->userData = userData;
    request->start = Clock::now();

    // Moves the request into the queue, so it must not be used afterwards; each use of this lambda
    // returns at once.
    auto refuse = [&](PlaySoundErrorCode code, const std::string& why) {
        refusals_.push_back(
            {serialId, std::move(*request), code,
             "Cannot play sound " + Quoted(soundAssetName) + " in sound group " + Quoted(soundGroupName) + ": " + why,
             Time::FrameCount()});
        return serialId;
    };
    auto group = GetSoundGroup(soundGroupName);
    if (!group) return refuse(PlaySoundErrorCode::SoundGroupNotExist, "the sound group does not exist.");
    if (group->SoundAgentCount() == 0)
        return refuse(PlaySoundErrorCode::SoundGroupHasNoAgent, "the sound group has no sound agents.");
    auto resource = ComponentRegistry::Get<ResourceComponent>();
    if (!resource) return refuse(PlaySoundErrorCode::LoadAssetFailure, "there is no resource manager.");

    // Stored before the load starts, so that a loader answering within the call would still find
    // the request.
    loading_[serialId] = std::move(request);
    // The callbacks hold weak pointers, so a pending load does not keep the manager or the
    // resource component alive. If the manager is gone when the clip arrives, the clip goes
    // straight back to its source.
    std::weak_ptr<Object> self = weak_from_this();
    std::weak_ptr<ResourceComponent> source = resource;
    resource->LoadAsset(
        soundAssetName,
        [self, source, serialId](const std::string&, std::shared_ptr<Object> asset, float, const Any&) {
            auto me = std::dynamic_pointer_cast<SoundComponent>(self.lock());
            auto r = source.lock();
            if (!IsNull(me)) {
                me->OnClipLoaded(serialId, asset, r);
            } else if (r) {
                r->UnloadAsset(asset);
            }
        },
        [self, serialId](const std::string&, LoadResourceStatus, const std::string& message, const Any&) {
            auto me = std::dynamic_pointer_cast<SoundComponent>(self.lock());
            if (!IsNull(me)) me->OnClipFailed(serialId, message);
        });
    return serialId;
}

void SoundComponent::OnClipLoaded(std::int32_t serialId, const std::shared_ptr<Object>& asset,
                                  const std::shared_ptr<ResourceComponent>& source) {
    auto unload = [&] {
        if (source) source->UnloadAsset(asset);
    };
    auto it = loading_.find(serialId);
    // No entry means ReleaseAll dropped the request while it was loading.
    if (it == loading_.end()) return unload();
    std::unique_ptr<Request> request = std::move(it->second);
    loading_.erase(it);
    if (request->stopped) return unload();

    // A null asset fails this cast as well and is reported as not being an audio clip.
    auto clip = std::dynamic_pointer_cast<AudioClip>(asset);
    if (!clip) {
        unload();
        const TypeInfo* type = asset ? asset->Type() : nullptr;
        return Fail(serialId, *request, PlaySoundErrorCode::NotAnAudioClip,
                    "Cannot play sound " + Quoted(request->soundAssetName) + ": it is not an audio clip (it loads as " +
                        (type ? type->Name() : std::string("another kind")) + ").");
    }
    auto group = GetSoundGroup(request->soundGroupName);
    const std::int32_t priority = request->settings->Priority;
    // The agent is chosen when the clip arrives, not at the call, so the sound competes with
    // whatever the group plays by then.
    auto agent = group ? PickAgent(*group, priority) : nullptr;
    if (!agent) {
        unload();
        return Fail(serialId, *request, PlaySoundErrorCode::IgnoredDueToLowPriority,
                    "Cannot play sound " + Quoted(request->soundAssetName) + " of priority " +
                        std::to_string(priority) + ": every agent of sound group " + Quoted(request->soundGroupName) +
                        " plays a sound it may not replace.");
    }
    // The replaced sound's clip must go back first, because Begin overwrites the agent's clip and
    // the link to its source would be lost. No event is fired for the replaced sound.
    if (!agent->IsFree()) Release(*agent);

    const std::int32_t frame = Time::FrameCount();
    agent->Begin(serialId, request->soundAssetName, clip, *request->settings, frame);
    agent->source_ = source;
    // Grows with each started sound; PickAgent uses it to find the oldest among equal priorities.
    agent->playOrder_ = ++playOrder_;
    agent->binding_ = request->binding;
    agent->bound_ = request->bound;
    // A bound object decides the position first, then a given world position. With neither, the
    // agent returns to its parent's place, since it may still stand where its last sound played.
    if (auto t = agent->GetTransform()) {
        if (auto target = request->binding.Lock()) {
            t->SetPosition(target->GetTransform()->Position());
        } else if (request->position) {
            t->SetPosition(*request->position);
        } else {
            t->SetLocalPosition(Vector3());
        }
    }
    if (request->bound && request->binding.IsNull()) {
        // Its object went away while the clip loaded: the sound ends before it is heard.
        Release(*agent);
        return;
    }
    if (auto events = ComponentRegistry::Get<EventComponent>()) {
        std::chrono::duration<float> duration = Clock::now() - request->start;
        events->Fire(shared_from_this(),
                     ReferencePool::Acquire<PlaySoundSuccessEventArgs>()->Fill(serialId, request->soundAssetName, agent,
                                                                               duration.count(), request->userData));
    }
}

// Mirrors OnClipLoaded for a failed load: the entry is removed in any case, and a sound stopped
// meanwhile fails silently. There is no clip to give back.
void SoundComponent::OnClipFailed(std::int32_t serialId, const std::string& errorMessage) {
    auto it = loading_.find(serialId);
    if (it == loading_.end()) return;
    std::unique_ptr<Request> request = std::move(it->second);
    loading_.erase(it);
    if (request->stopped) return;
    Fail(serialId, *request, PlaySoundErrorCode::LoadAssetFailure,
         "Cannot play sound " + Quoted(request->soundAssetName) + ": " + errorMessage);
}

void SoundComponent::Fail(std::int32_t serialId, const Request& request, PlaySoundErrorCode errorCode,
                          const std::string& errorMessage) {
    auto events = ComponentRegistry::Get<EventComponent>();
    // Without an event component, or when its count for this event is 0, the message goes to the
    // log so the failure does not pass unnoticed.
    if (!events || events->Count(PlaySoundFailureEventArgs::EventId()) == 0) FrameworkLog::Warning(errorMessage);
    if (!events) return;
    events->Fire(shared_from_this(), ReferencePool::Acquire<PlaySoundFailureEventArgs>()->Fill(
                                         serialId, request.soundAssetName, request.soundGroupName, request.params,
                                         errorCode, errorMessage, request.userData));
}

// Returns the first free agent, else the one with the lowest priority, the oldest among equals.
// With busy agents of priority 3, 1 and 1 started as numbers 5, 7 and 6, a new sound of priority 2
// gets the agent of number 6. One of priority 1 gets it too unless the group protects equal
// priorities, and one of priority 0 gets null.
std::shared_ptr<SoundAgent> SoundComponent::PickAgent(const SoundGroup& group, std::int32_t priority) const {
    std::shared_ptr<SoundAgent> lowest;
    for (const auto& agent : group.agents_) {
        if (IsNull(agent)) continue;
        if (agent->IsFree()) return agent;
        if (!lowest || agent->priority_ < lowest->priority_ ||
            (agent->priority_ == lowest->priority_ && agent->playOrder_ < lowest->playOrder_))
            lowest = agent;
    }
    if (!lowest) return nullptr;
    if (lowest->priority_ < priority) return lowest;
    if (lowest->priority_ == priority && !group.avoidBeingReplacedBySamePriority_) return lowest;
    return nullptr;
}

// Ends the sound and frees the agent. The clip goes to the component that loaded it, if that still
// exists; on a free agent nothing is unloaded, so a repeated call does no harm.
void SoundComponent::Release(SoundAgent& agent) {
    auto source = agent.source_.lock();
    auto clip = agent.Clear();
    agent.source_.reset();
    if (source && clip) source->UnloadAsset(clip);
}

// A stopped request still waits in loading_ but no longer counts, and a refused one never got
// there.
bool SoundComponent::IsLoadingSound(std::int32_t serialId) const {
    auto it = loading_.find(serialId);
    return it != loading_.end() && !it->second->stopped;
}

std::vector<std::int32_t> SoundComponent::GetAllLoadingSoundSerialIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, request] : loading_)
        if (!request->stopped) ids.push_back(id);
    return ids;
}

// Paused and fading sounds count as playing here, because they still occupy an agent.
bool SoundComponent::IsPlayingSound(std::int32_t serialId) const { return GetSoundAgent(serialId) != nullptr; }

std::vector<std::int32_t> SoundComponent::GetAllPlayingSoundSerialIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& g : groups_)
        for (const auto& a : g->agents_)
            if (!IsNull(a) && !a->IsFree()) ids.push_back(a->SerialId());
    // Agents are visited group by group, so the ids come out unordered without this.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::shared_ptr<SoundAgent> SoundComponent::GetSoundAgent(std::int32_t serialId) const {
    // Free agents carry serial id 0, so searching for 0 would return one of them.
    if (serialId == 0) return nullptr;
    for (const auto& g : groups_)
        for (const auto& a : g->agents_)
            if (!IsNull(a) && a->SerialId() == serialId) return a;
    return nullptr;
}

// Returns false for an unknown id or a loading sound already stopped. With a fade the sound keeps
// its agent until Advance finishes the fade, and calling again restarts the fade from the present
// volume.
bool SoundComponent::StopSound(std::int32_t serialId, float fadeOutSeconds) {
    if (auto it = loading_.find(serialId); it != loading_.end()) {
        if (it->second->stopped) return false;
        it->second->stopped = true;
        return true;
    }
    auto agent = GetSoundAgent(serialId);
    if (!agent) return false;
    // Fades stand still while a sound is paused, so a paused sound is released at once; otherwise
    // it would never end.
    if (fadeOutSeconds > 0 && !agent->paused_) {
        agent->StartFade(0, fadeOutSeconds, SoundAgent::FadeEnd::Stop, Time::FrameCount());
    } else {
        Release(*agent);
    }
    return true;
}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
    // Works on a list of ids made beforehand, as StopSound frees agents along the way.
    for (std::int32_t id : GetAllPlayingSoundSerialIds()) StopSound(id, fadeOutSeconds);
}

void SoundComponent::StopAllLoadingSounds() {
    for (auto& [id, request] : loading_) request->stopped = true;
}

bool SoundComponent::PauseSound(std::int32_t serialId, float fadeOutSeconds) {
    auto agent = GetSoundAgent(serialId);
    // A sound already fading out to a stop or a pause can't be paused; a plain fade-in can.
    if (!agent || agent->paused_ || agent->fadeEnd_ != SoundAgent::FadeEnd::None) return false;
    if (fadeOutSeconds > 0) {
        agent->StartFade(0, fadeOutSeconds, SoundAgent::FadeEnd::Pause, Time::FrameCount());
    } else {
        agent->paused_ = true;
    }
    return true;
}

bool SoundComponent::ResumeSound(std::int32_t serialId, float fadeInSeconds) {
    auto agent = GetSoundAgent(serialId);
    if (!agent || !(agent->paused_ || agent->fadeEnd_ == SoundAgent::FadeEnd::Pause)) return false;
    agent->paused_ = false;
    if (fadeInSeconds > 0) {
        agent->StartFade(1, fadeInSeconds, SoundAgent::FadeEnd::None, Time::FrameCount());
    } else {
        // Set before StartFade, which takes its start value from here. The zero-length fade
        // changes no volume but clears a pending Pause ending.
        agent->fade_ = 1;
        agent->StartFade(1, 0, SoundAgent::FadeEnd::None, Time::FrameCount());
    }
    return true;
}

// Moves one busy agent on by a frame: position first, then fade, then time. Each step may release
// the agent, so it returns right after doing so.
void SoundComponent::Advance(SoundAgent& agent, float dt, std::int32_t now) {
    if (agent.bound_) {
        auto target = agent.binding_.Lock();
        if (!target) return Release(agent);
        if (auto t = agent.GetTransform()) t->SetPosition(target->GetTransform()->Position());
    }
    // Time that passed before the fade was requested must not count, so the fade moves only from
    // the next frame on.
    if (agent.fadeSeconds_ > 0 && agent.fadeFrame_ < now && !agent.paused_) {
        agent.fadeElapsed_ += dt;
        float k = std::min(agent.fadeElapsed_ / agent.fadeSeconds_, 1.0f);
        // Linear: fading from 1 to 0 over 2 seconds, 0.5 seconds give k = 0.25 and a factor of
        // 0.75.
        agent.fade_ = agent.fadeFrom_ + (agent.fadeTo_ - agent.fadeFrom_) * k;
        if (k >= 1.0f) {
            agent.fadeSeconds_ = 0;
            // The ending is taken out before it is acted on, so a sound paused by its fade can
            // later be paused or resumed afresh.
            SoundAgent::FadeEnd end = std::exchange(agent.fadeEnd_, SoundAgent::FadeEnd::None);
            if (end == SoundAgent::FadeEnd::Stop) return Release(agent);
            if (end == SoundAgent::FadeEnd::Pause) agent.paused_ = true;
        }
    }
    // Catches a pause made by the fade just above, and keeps a new sound at its start time during
    // the frame it began.
    if (agent.paused_ || agent.startFrame_ >= now) return;
    // A pitch of -2 and a step of 0.1 seconds advance the time by 0.2, so the sign has no effect
    // on the direction.
    agent.time_ += dt * std::abs(agent.pitch_);
    const float length = agent.Length();
    if (agent.time_ < length) return;
    if (!agent.loop_) return Release(agent);
    // Keeps the overshoot so that loops stay in step: 3.2 in a clip of 3 seconds becomes 0.2. The
    // test for length 0 avoids the NaN that fmod would give.
    agent.time_ = length > 0 ? std::fmod(agent.time_, length) : 0.0f;
}

void SoundComponent::Update() {
    const std::int32_t now = Time::FrameCount();
    // Due refusals are moved out before any is reported. Fail hands control to the event
    // component, and a PlaySound refused during that time would add to refusals_ and break a loop
    // still running over it.
    std::vector<Refusal> due;
    for (auto it = refusals_.begin(); it != refusals_.end();) {
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = refusals_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& r : due) Fail(r.serialId, r.request, r.errorCode, r.errorMessage);

    // Unscaled time keeps sounds running at normal speed when the game's time scale changes.
    const float dt = Time::UnscaledDeltaTime();
    for (const auto& group : groups_) {
        // An agent whose object was destroyed by others gives its clip back and leaves the group.
        for (const auto& agent : group->agents_)
            if (IsNull(agent) && agent) Release(*agent);
        std::erase_if(group->agents_, [](const auto& a) { return IsNull(a); });
        // Runs over a copy, so the loop does not depend on the group's list staying unchanged
        // while clips are released.
        for (const auto& agent : std::vector(group->agents_))
            if (!agent->IsFree()) Advance(*agent, dt, now);
    }
}

// Drops requests and refusals without events and returns the clips in use. A clip that arrives
// later finds no entry in loading_ and is given back by OnClipLoaded.
void SoundComponent::ReleaseAll() {
    loading_.clear();
    refusals_.clear();
    for (const auto& g : groups_)
        for (const auto& a : g->agents_)
            if (a) Release(*a);
}

void SoundComponent::OnShutdown(ShutdownType) { ReleaseAll(); }

void SoundComponent::OnDestroy() {
    // May follow OnShutdown; the agents are then free already and nothing is unloaded twice. It
    // must run before groups_ is cleared, since the agents are reached through the groups.
    ReleaseAll();
    // The groups' objects were made for this manager and go with it.
    for (const auto& g : groups_) SceneObject::Destroy(g->GetSceneObject());
    groups_.clear();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
