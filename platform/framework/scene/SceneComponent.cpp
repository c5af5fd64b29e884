/*
 * Turns load and unload requests into queued events and keeps the list of scenes it loaded.
 * RequestLoad either stores a refusal or records the load and asks the resource manager for the
 * file; the callbacks end in FinishLoad or FailLoad, which fire the outcome. UnloadScene just
 * queues work, and Update later reports refusals, sends progress 0 and runs due unloads through
 * RunUnload. Frame numbers stored with the requests hold these steps back until a later frame.
 * Awake subscribes to the engine's unload notification so that Forget keeps the loaded list true,
 * and OnDestroy undoes this.
 */
#include "platform/framework/scene/SceneComponent.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Time.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/VersionList.h"
#include "platform/framework/scene/LoadSceneFailureEventArgs.h"
#include "platform/framework/scene/LoadSceneSuccessEventArgs.h"
#include "platform/framework/scene/LoadSceneUpdateEventArgs.h"
#include "platform/framework/scene/UnloadSceneFailureEventArgs.h"
#include "platform/framework/scene/UnloadSceneSuccessEventArgs.h"

namespace vornel::fw {

namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Null when no engine runs, so callers check the result before use.
SceneManager* EngineScenes() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Scenes() : nullptr;
}

// Fires a record through the event component; false when there is none.
template <class E, class... A>
bool FireEvent(const std::shared_ptr<Object>& sender, A&&... args) {
    // The record is taken from the pool and filled in place; the arguments after the sender must
    // match E's Fill.
    auto events = ComponentRegistry::Get<EventComponent>();
    if (!events) return false;
    events->Fire(sender, ReferencePool::Acquire<E>()->Fill(std::forward<A>(args)...));
    return true;
}

// Whether anyone will hear an event of kind E.
template <class E>
bool IsHeard() {
    // Counts subscribers at the time of the call. Failure paths use it to choose whether to log a
    // warning as well.
    auto events = ComponentRegistry::Get<EventComponent>();
    return events && events->Count(E::EventId()) > 0;
}

}  // namespace

// One load in progress, held in loading_ under its scene asset name until FinishLoad, FailLoad or
// Reset takes it out.
struct SceneComponent::Loading {
    Any userData;
    // Steady clock, so a change of the system time cannot distort the reported duration.
    Clock::time_point start;
    std::int32_t frame = 0;
    // Set by Update when progress 0 has been sent, so that it goes out at most once per request.
    bool progressReported = false;
};

// An accepted unload waiting for an Update in a frame after the one stored here.
struct SceneComponent::Unloading {
    std::string sceneAssetName;
    Any userData;
    std::int32_t frame = 0;
};

// A request refused at the call, reported in a later frame.
struct SceneComponent::Refusal {
    // True for a refused load, false for a refused unload; Update picks the event kind by it.
    bool load = true;
    std::string sceneAssetName;
    std::string errorMessage;
    Any userData;
    std::int32_t frame = 0;
};

// Constructor and destructor are defined here because the header only forward-declares the nested
// structs, and the containers need them complete.
SceneComponent::SceneComponent() = default;

SceneComponent::~SceneComponent() = default;

const TypeInfo* SceneComponent::Type() const { return TypeRegistry::Instance().Find<SceneComponent>(); }

// Checks the name before cutting it: "Assets/Game/Scenes/Home.scn" gives the file name "Home.scn",
// 8 characters, cut by 4 to "Home". A bare ".scn" is no longer than the extension and gives none.
std::optional<std::string> SceneComponent::GetSceneName(const std::string& sceneAssetName) {
    const std::string extension = SceneManager::kSceneExtension;
    if (!VersionList::IsSafeName(sceneAssetName)) return std::nullopt;
    std::string name = FileUtil::FileName(sceneAssetName);
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return std::nullopt;
    name.resize(name.size() - extension.size());
    return name;
}

void SceneComponent::LoadScene(const std::string& sceneAssetName) { RequestLoad(sceneAssetName, Any()); }

// The priority is ignored; this overload does the same as the one without it.
void SceneComponent::LoadScene(const std::string& sceneAssetName, std::int32_t) { RequestLoad(sceneAssetName, Any()); }

void SceneComponent::LoadScene(const std::string& sceneAssetName, const Any& userData) {
    RequestLoad(sceneAssetName, userData);
}

void SceneComponent::LoadScene(const std::string& sceneAssetName, std::int32_t, const Any& userData) {
    RequestLoad(sceneAssetName, userData);
}

// Runs the checks in order and stops at the first that fails, so one request yields at most one
// refusal. A request that passes is entered in loading_ and handed to the resource manager.
void SceneComponent::RequestLoad(const std::string& sceneAssetName, const Any& userData) {
    const std::int32_t frame = Time::FrameCount();
    auto refuse = [&](const std::string& why) {
        // Stored rather than fired, so the caller gets the failure in a later frame, as with other
        // outcomes.
        refusals_.push_back(
            {true, sceneAssetName, "Cannot load scene " + Quoted(sceneAssetName) + ": " + why, userData, frame});
    };
    if (!GetSceneName(sceneAssetName))
        return refuse("a scene asset name is a relative asset name ending in \"" +
                      std::string(SceneManager::kSceneExtension) + "\".");
    // Asked before SceneIsLoaded, because a scene waiting to be unloaded is still in loaded_ and
    // would otherwise get the less exact reason.
    if (SceneIsUnloading(sceneAssetName)) return refuse("it is being unloaded.");
    if (SceneIsLoading(sceneAssetName)) return refuse("it is being loaded.");
    if (SceneIsLoaded(sceneAssetName)) return refuse("it is already loaded.");
    SceneManager* scenes = EngineScenes();
    // Catches scenes missing from loaded_ because something other than this component loaded them.
    // Without an engine the check is skipped, and FinishLoad reports that case.
    if (scenes && scenes->GetSceneByPath(sceneAssetName))
        return refuse("the engine has loaded it already, not through the scene manager.");
    auto resource = ComponentRegistry::Get<ResourceComponent>();
    if (!resource) return refuse("there is no resource manager.");

    // Entered before LoadAsset is called, since FinishLoad and FailLoad ignore a name that has no
    // entry.
    loading_[sceneAssetName] = std::make_unique<Loading>(Loading{userData, Clock::now(), frame, false});
    // The map sorts by name, so the order of requests is kept apart. Both containers must hold the
    // same names, as Update looks each one up with at().
    loadingOrder_.push_back(sceneAssetName);
    // Weak references keep a pending load from prolonging the life of this component or of the
    // resource manager.
    std::weak_ptr<Object> self = weak_from_this();
    std::weak_ptr<ResourceComponent> source = resource;
    resource->LoadAsset(
        sceneAssetName,
        [self, source](const std::string& name, std::shared_ptr<Object> asset, float, const Any&) {
            auto me = std::dynamic_pointer_cast<SceneComponent>(self.lock());
            if (IsNull(me)) {
                // Nobody is left to build the scene, but the asset is still given back to the
                // resource manager.
                if (auto r = source.lock()) r->UnloadAsset(asset);
                return;
            }
            // The text has served once the scene is built; the manager does not keep it.
            if (auto r = source.lock()) r->UnloadAsset(asset);
            // The shared pointer keeps the text object alive for this call although the resource
            // manager was just told to unload it.
            me->FinishLoad(name, std::move(asset));
        },
        [self](const std::string& name, LoadResourceStatus, const std::string& message, const Any&) {
            auto me = std::dynamic_pointer_cast<SceneComponent>(self.lock());
            if (!IsNull(me)) me->FailLoad(name, message);
        });
}

// Builds the scene from the loaded text and reports the result. The request leaves loading_ first,
// so whichever way the method ends, the name is no longer loading.
void SceneComponent::FinishLoad(const std::string& sceneAssetName, std::shared_ptr<Object> asset) {
    auto node = loading_.extract(sceneAssetName);
    // No entry means the request was dropped, for example by Reset; nothing is built or reported.
    if (node.empty()) return;
    std::erase(loadingOrder_, sceneAssetName);
    // The reference stays valid because the extracted node owns the request until the method
    // returns.
    const Loading& request = *node.mapped();
    auto self = shared_from_this();
    auto fail = [&](const std::string& why) {
        std::string message = "Cannot load scene " + Quoted(sceneAssetName) + ": " + why;
        // Logs when there is no event component or no subscriber, so a failure does not pass
        // silently.
        if (!FireEvent<LoadSceneFailureEventArgs>(self, sceneAssetName, message, request.userData) ||
            !IsHeard<LoadSceneFailureEventArgs>())
            FrameworkLog::Warning(message);
    };
    auto text = std::dynamic_pointer_cast<TextAsset>(asset);
    if (!text) {
        // A null asset has no type to name, so the message falls back to "another kind".
        const TypeInfo* type = asset ? asset->Type() : nullptr;
        return fail("it is not a scene file (it loads as " + (type ? type->Name() : std::string("another kind")) +
                    ").");
    }
    SceneManager* scenes = EngineScenes();
    if (!scenes) return fail("no engine runs.");
    // Repeats the check from RequestLoad, because frames may have passed while the file was read.
    if (scenes->GetSceneByPath(sceneAssetName)) return fail("the engine has loaded it meanwhile.");
    std::shared_ptr<Scene> scene;
    try {
        // Additive mode adds the scene to those already open. A standard exception thrown while
        // building becomes a failure event instead of leaving the callback.
        scene = scenes->LoadSceneContent(sceneAssetName, text->Text(), LoadSceneMode::Additive);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Recorded before the events are fired, so the scene counts as loaded by the time a subscriber
    // hears of it.
    loaded_.emplace_back(sceneAssetName, Ref<Scene>(scene));
    // Float seconds covering both reading and building: 250 ms gives 0.25.
    std::chrono::duration<float> duration = Clock::now() - request.start;
    // Progress 1 is fired ahead of success. If the file arrives before Update has sent progress 0,
    // this is the sole progress event.
    FireEvent<LoadSceneUpdateEventArgs>(self, sceneAssetName, 1.0f, request.userData);
    FireEvent<LoadSceneSuccessEventArgs>(self, sceneAssetName, duration.count(), request.userData);
}

// Counterpart of FinishLoad for a file that could not be read; it puts the scene name in front of
// the resource manager's message.
void SceneComponent::FailLoad(const std::string& sceneAssetName, const std::string& errorMessage) {
    auto node = loading_.extract(sceneAssetName);
    if (node.empty()) return;
    std::erase(loadingOrder_, sceneAssetName);
    std::string message = "Cannot load scene " + Quoted(sceneAssetName) + ": " + errorMessage;
    if (!FireEvent<LoadSceneFailureEventArgs>(shared_from_this(), sceneAssetName, message, node.mapped()->userData) ||
        !IsHeard<LoadSceneFailureEventArgs>())
        FrameworkLog::Warning(message);
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName) { UnloadScene(sceneAssetName, Any()); }

// Checks the state now but leaves the scene untouched; Update carries the unload out in a later
// frame.
void SceneComponent::UnloadScene(const std::string& sceneAssetName, const Any& userData) {
    const std::int32_t frame = Time::FrameCount();
    auto refuse = [&](const std::string& why) {
        refusals_.push_back(
            {false, sceneAssetName, "Cannot unload scene " + Quoted(sceneAssetName) + ": " + why, userData, frame});
    };
    // Comes first because such a scene is still in loaded_ and would pass the check below, queuing
    // a second unload.
    if (SceneIsUnloading(sceneAssetName)) return refuse("it is being unloaded.");
    if (SceneIsLoading(sceneAssetName)) return refuse("it is being loaded.");
    if (!SceneIsLoaded(sceneAssetName)) return refuse("the scene manager has not loaded it.");
    unloading_.push_back({sceneAssetName, userData, frame});
}

// Unloads one queued scene and fires the outcome. If the scene is already gone, or no engine runs,
// there is nothing to ask of the engine and the unload counts as a success.
void SceneComponent::RunUnload(const std::string& sceneAssetName, const Any& userData) {
    auto self = shared_from_this();
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& e) { return e.first == sceneAssetName; });
    // Locked before the engine call, since the unload notification may run Forget and erase the
    // entry that the iterator points to.
    std::shared_ptr<Scene> scene = it != loaded_.end() ? it->second.Lock() : nullptr;
    SceneManager* scenes = EngineScenes();
    if (scene && scenes && !scenes->UnloadScene(scene)) {
        // The event has no message field, so this text reaches just the log.
        std::string message = "Cannot unload scene " + Quoted(sceneAssetName) +
                              ": the engine refused (the last loaded "
                              "scene cannot be unloaded).";
        if (!FireEvent<UnloadSceneFailureEventArgs>(self, sceneAssetName, userData) ||
            !IsHeard<UnloadSceneFailureEventArgs>())
            FrameworkLog::Warning(message);
        return;
    }
    // Gone already when the engine unloaded it (the notification removed it) or it was destroyed meanwhile.
    std::erase_if(loaded_, [&](const auto& e) { return e.first == sceneAssetName; });
    FireEvent<UnloadSceneSuccessEventArgs>(self, sceneAssetName, userData);
}

// Stays true while an unload is waiting, until RunUnload or Forget removes the entry.
bool SceneComponent::SceneIsLoaded(const std::string& sceneAssetName) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const auto& e) { return e.first == sceneAssetName; });
}

bool SceneComponent::SceneIsLoading(const std::string& sceneAssetName) const {
    return loading_.count(sceneAssetName) != 0;
}

bool SceneComponent::SceneIsUnloading(const std::string& sceneAssetName) const {
    return std::any_of(unloading_.begin(), unloading_.end(),
                       [&](const Unloading& u) { return u.sceneAssetName == sceneAssetName; });
}

std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const {
    std::vector<std::string> names;
    names.reserve(loaded_.size());
    for (const auto& e : loaded_) names.push_back(e.first);
    return names;
}

std::vector<std::string> SceneComponent::GetLoadingSceneAssetNames() const { return loadingOrder_; }

std::vector<std::string> SceneComponent::GetUnloadingSceneAssetNames() const {
    std::vector<std::string> names;
    names.reserve(unloading_.size());
    for (const auto& u : unloading_) names.push_back(u.sceneAssetName);
    return names;
}

bool SceneComponent::HasScene(const std::string& sceneAssetName) const {
    if (!GetSceneName(sceneAssetName)) return false;
    auto resource = ComponentRegistry::Get<ResourceComponent>();
    if (!resource) return false;
    HasAssetResult r = resource->HasAsset(sceneAssetName);
    // Any other answer from the resource manager counts as not found.
    return r == HasAssetResult::Loaded || r == HasAssetResult::AssetOnDisk;
}

std::shared_ptr<Scene> SceneComponent::GetScene(const std::string& sceneAssetName) const {
    // Null as well when the name is listed but its scene object has been destroyed.
    for (const auto& e : loaded_)
        if (e.first == sceneAssetName) return e.second.Lock();
    return nullptr;
}

std::shared_ptr<SceneObject> SceneComponent::MainCamera() const { return mainCamera_.Lock(); }

void SceneComponent::SetMainCamera(const std::shared_ptr<SceneObject>& camera) { mainCamera_ = camera; }

void SceneComponent::Awake() {
    FrameworkComponent::Awake();
    SceneManager* scenes = EngineScenes();
    // A nonzero id means already subscribed, so a second Awake adds no second handler.
    if (!scenes || unloadedSubscription_) return;
    std::weak_ptr<Object> self = weak_from_this();
    unloadedSubscription_ = scenes->SceneUnloaded().Subscribe([self](const std::shared_ptr<Scene>& scene) {
        if (auto me = std::dynamic_pointer_cast<SceneComponent>(self.lock())) me->Forget(scene);
    });
}

// Also drops entries whose scene has been destroyed, not just the one named by the notification.
void SceneComponent::Forget(const std::shared_ptr<Scene>& scene) {
    std::erase_if(loaded_, [&](const auto& e) {
        auto held = e.second.Lock();
        return !held || held == scene;
    });
}

void SceneComponent::Update() {
    const std::int32_t now = Time::FrameCount();
    // Holding a shared pointer keeps the object's memory valid until Update returns.
    auto self = shared_from_this();  // an unload may destroy this component's own scene

    std::vector<Refusal> refusals;
    for (auto it = refusals_.begin(); it != refusals_.end();) {
        // A request refused in frame 10 is kept while now is 10 and reported when now is 11 or
        // more.
        if (it->frame < now) {
            // Moved to a local list first, so a refusal added during reporting cannot disturb the
            // loop.
            refusals.push_back(std::move(*it));
            it = refusals_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& r : refusals) {
        bool fired = r.load ? FireEvent<LoadSceneFailureEventArgs>(self, r.sceneAssetName, r.errorMessage, r.userData)
                            : FireEvent<UnloadSceneFailureEventArgs>(self, r.sceneAssetName, r.userData);
        bool heard = r.load ? IsHeard<LoadSceneFailureEventArgs>() : IsHeard<UnloadSceneFailureEventArgs>();
        if (!fired || !heard) FrameworkLog::Warning(r.errorMessage);
    }

    for (const auto& name : loadingOrder_) {
        Loading& request = *loading_.at(name);
        if (request.progressReported || request.frame >= now) continue;
        // Marked before firing, so the next Update skips this request.
        request.progressReported = true;
        FireEvent<LoadSceneUpdateEventArgs>(self, name, 0.0f, request.userData);
    }

    // Works on copies, because unloading_ is changed inside the loop below and may be cleared if
    // the component is destroyed.
    std::vector<Unloading> due;
    for (const auto& u : unloading_)
        if (u.frame < now) due.push_back(u);
    for (const auto& u : due) {
        // An earlier unload in this loop may have destroyed the component; the remaining ones are
        // then dropped.
        if (IsDestroyed()) break;
        // Removed before running, so the name no longer counts as unloading, even if the engine
        // refuses.
        std::erase_if(unloading_, [&](const Unloading& e) { return e.sceneAssetName == u.sceneAssetName; });
        RunUnload(u.sceneAssetName, u.userData);
    }
}

// Drops pending work without firing events. Scenes already loaded stay listed, which is why
// OnDestroy clears loaded_ itself.
void SceneComponent::Reset() {
    loading_.clear();
    loadingOrder_.clear();
    unloading_.clear();
    refusals_.clear();
}

void SceneComponent::OnShutdown(ShutdownType) { Reset(); }

void SceneComponent::OnDestroy() {
    // The engine may be gone by now; the id is then just reset.
    if (SceneManager* scenes = EngineScenes(); scenes && unloadedSubscription_)
        scenes->SceneUnloaded().Unsubscribe(unloadedSubscription_);
    unloadedSubscription_ = 0;
    Reset();
    loaded_.clear();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
