/*
 * Connects finished scene loads to what their requester asked for. Start hooks three static
 * handlers to the event component, and each recovers the request from the event's user data by its
 * dynamic type: a SceneLoadEvent has its callbacks called, a SceneLuaData gets a SceneLogic on
 * success. The success and failure handlers also consume the pending unload that SceneExtension
 * holds for a path, so a scene unloaded during its load is dropped before any logic exists. The
 * handlers use no instance state; the members serve only the subscriptions.
 */
#include "src/scene/SceneLoadEventRegister.h"

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/scene/LoadSceneFailureEventArgs.h"
#include "platform/framework/scene/LoadSceneSuccessEventArgs.h"
#include "platform/framework/scene/LoadSceneUpdateEventArgs.h"
#include "platform/framework/scene/SceneComponent.h"
#include "src/app/ClientApp.h"
#include "src/scene/SceneExtension.h"
#include "src/scene/SceneLoadEvent.h"
#include "src/scene/SceneLogic.h"
#include "src/scene/SceneLuaData.h"

namespace vornel::game {

namespace {

// Null when the value is not an object or the object is of another class, so a handler can try one
// request type after the other.
template <class T>
std::shared_ptr<T> UserDataAs(const Any& userData) {
    if (userData.GetKind() != Any::Kind::Object) return nullptr;
    return std::dynamic_pointer_cast<T>(userData.AsObject());
}

}  // namespace

void SceneLoadEventRegister::Start() {
    auto events = fw::ComponentRegistry::Get<fw::EventComponent>();
    // A second Start does nothing. Without an event component the flag stays false, so a later
    // Start can still subscribe.
    if (!events || subscribed_) return;
    subscribed_ = true;
    success_ = events->Subscribe(fw::LoadSceneSuccessEventArgs::EventId(), OnLoadSuccess);
    update_ = events->Subscribe(fw::LoadSceneUpdateEventArgs::EventId(), OnLoadUpdate);
    failure_ = events->Subscribe(fw::LoadSceneFailureEventArgs::EventId(), OnLoadFailure);
    // With no current engine activeChanged_ stays 0, which Unsubscribe takes as nothing to remove.
    if (Engine* engine = Engine::Current())
        activeChanged_ = engine->Scenes().ActiveSceneChanged().Subscribe(&SceneExtension::activeSceneChanged);
}

void SceneLoadEventRegister::OnDestroy() {
    Unsubscribe();
    fw::FrameworkComponent::OnDestroy();
}

void SceneLoadEventRegister::Unsubscribe() {
    // Clearing the flag right after this test makes a repeated call return at once.
    if (!subscribed_) return;
    subscribed_ = false;
    // The event component and the engine are looked up again because either may be gone at
    // teardown; the handlers of a missing one are skipped.
    if (auto events = fw::ComponentRegistry::Get<fw::EventComponent>()) {
        events->Unsubscribe(fw::LoadSceneSuccessEventArgs::EventId(), success_);
        events->Unsubscribe(fw::LoadSceneUpdateEventArgs::EventId(), update_);
        events->Unsubscribe(fw::LoadSceneFailureEventArgs::EventId(), failure_);
    }
    if (Engine* engine = Engine::Current(); engine && activeChanged_)
        engine->Scenes().ActiveSceneChanged().Unsubscribe(activeChanged_);
    activeChanged_ = 0;
}

void SceneLoadEventRegister::OnLoadSuccess(const std::shared_ptr<Object>&,
                                           const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto* args = dynamic_cast<const fw::LoadSceneSuccessEventArgs*>(e.get());
    Engine* engine = Engine::Current();
    // The cast gives null for a missing or foreign event record too, so both end here.
    if (!args || !engine) return;
    // Copies: a callback below may fire events that reuse the record.
    const std::string path = args->SceneAssetName;
    const Any userData = args->UserData;
    const float duration = args->Duration;
    SceneManager& scenes = engine->Scenes();
    // A path without a scene name leaves scene null. That matters only to the Lua branch further
    // down; Success is called all the same.
    auto sceneName = fw::SceneComponent::GetSceneName(path);
    auto scene = sceneName ? scenes.GetSceneByName(*sceneName) : nullptr;

    // An additive load never takes over the active scene.
    auto active = scenes.GetSceneByPath(SceneExtension::ActiveScenePath);
    // Switches only when the recorded scene is loaded, valid and not active already, so an
    // unchanged active scene is not set again.
    if (active && active->IsValid() && scenes.GetActiveScene() != active) scenes.SetActiveScene(active);

    auto loadEvent = UserDataAs<SceneLoadEvent>(userData);
    Any unloadData;
    // Taken before Success and before any logic is created: the requester of an unloaded scene
    // hears Failure and never both, and no script starts in a scene that is about to go.
    if (SceneExtension::TakePendingUnload(path, unloadData)) {
        EngineLog::LogWarning("Scene " + path + " was unloaded as asked while it loaded; it runs no logic");
        if (auto manager = ClientApp::Scene.Lock()) manager->UnloadScene(path, unloadData);
        if (loadEvent && loadEvent->Failure)
            loadEvent->Failure(path, "Scene " + path + " was unloaded while it loaded.", loadEvent->userData);
        return;
    }

    if (loadEvent && loadEvent->Success) loadEvent->Success(path, duration, loadEvent->userData);

    auto luaData = UserDataAs<SceneLuaData>(userData);
    // A load without a SceneLuaData is finished here.
    if (!luaData) return;
    if (!scene || !scene->IsValid()) {
        EngineLog::LogError("Scene " + path + " is gone before its logic '" + luaData->fn + "' could start");
        return;
    }
    // The object is moved explicitly because the loaded scene need not be the active one.
    auto host = SceneObject::Create(SceneExtension::kSceneLogicName);
    scenes.MoveObjectToScene(host, scene);
    auto logic = host->AddComponent<SceneLogic>();
    // Set before OnInit, whose error messages fall back to this path when the scene has no name.
    logic->SceneAssetName = path;
    logic->OnInit(userData);
    // OnInit runs script code that may destroy the logic, hence the check before entering.
    if (!IsNull(logic)) logic->OnEnter(userData);
}

void SceneLoadEventRegister::OnLoadUpdate(const std::shared_ptr<Object>&,
                                          const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto* args = dynamic_cast<const fw::LoadSceneUpdateEventArgs*>(e.get());
    if (!args) return;
    if (auto loadEvent = UserDataAs<SceneLoadEvent>(args->UserData); loadEvent && loadEvent->Update)
        loadEvent->Update(args->SceneAssetName, args->Progress, loadEvent->userData);
}

void SceneLoadEventRegister::OnLoadFailure(const std::shared_ptr<Object>&,
                                           const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto* args = dynamic_cast<const fw::LoadSceneFailureEventArgs*>(e.get());
    if (!args) return;
    const std::string path = args->SceneAssetName;
    const std::string message = args->ErrorMessage;
    const Any userData = args->UserData;
    // A refused second load of a scene still loading leaves that load's pending unload alone.
    auto manager = ClientApp::Scene.Lock();
    Any ignored;
    // Once the path is no longer loading, its pending unload is discarded. Left in place, it would
    // unload the next successful load of the same path.
    if (!manager || !manager->SceneIsLoading(path)) SceneExtension::TakePendingUnload(path, ignored);
    if (auto luaData = UserDataAs<SceneLuaData>(userData))
        EngineLog::LogError("Scene " + path + " did not load; its logic '" + luaData->fn + "' does not run: " + message);
    if (auto loadEvent = UserDataAs<SceneLoadEvent>(userData); loadEvent && loadEvent->Failure)
        loadEvent->Failure(path, message, loadEvent->userData);
}

}  // namespace vornel::game
