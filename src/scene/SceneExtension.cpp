/*
 * Loads, unloads, restarts and activates scenes by short name, and keeps their logic, entities,
 * cameras and root objects in step. The operations turn the name into an asset path and ask the
 * scene component about that path before they act. Two static values link the calls:
 * ActiveScenePath tells which scene a switch leaves, and pendingUnloads_ holds unload requests
 * that came during loading until TakePendingUnload collects them. activeSceneChanged does the
 * switching, whether the engine reports a change or SetActiveScene calls it directly.
 */
#include "src/scene/SceneExtension.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/SceneCameras.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/scene/SceneComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/TimerComponent.h"
#include "src/scene/SceneLogic.h"
#include "src/scene/SceneLuaData.h"

namespace vornel::game {

std::map<std::string, Any> SceneExtension::pendingUnloads_;

namespace {

// Gives null while no engine is running, so callers must check before using it.
SceneManager* EngineScenes() {
    Engine* engine = Engine::Current();
    return engine ? &engine->Scenes() : nullptr;
}

// The root objects of a scene, copied: the calls made for them may change the list.
std::vector<std::shared_ptr<SceneObject>> RootsOf(const std::shared_ptr<Scene>& scene) {
    return scene ? scene->RootObjects() : std::vector<std::shared_ptr<SceneObject>>{};
}

// The cameras below the object (inactive ones included) whose objects carry the main camera's tag.
std::vector<std::shared_ptr<SceneObject>> MainCameraObjects(const std::shared_ptr<SceneObject>& root) {
    std::vector<std::shared_ptr<SceneObject>> out;
    // Inactive cameras have to be included: an earlier switch turned them off, and they must be
    // found again to be turned on.
    for (const auto& camera : root->GetComponentsInChildren<Camera>(true)) {
        auto object = camera->GetSceneObject();
        if (!IsNull(object) && object->CompareTag(SceneCameras::kMainCameraTag)) out.push_back(object);
    }
    return out;
}

// Being loaded in the engine is not enough: the scene component must also know the path as loaded.
// Without a scene component nothing is switched.
bool IsSwitchable(const std::shared_ptr<Scene>& scene, const std::shared_ptr<fw::SceneComponent>& manager) {
    return scene && scene->IsValid() && manager && manager->SceneIsLoaded(scene->Path());
}

}  // namespace

void SceneExtension::LoadSceneAddLogic(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                                       const std::shared_ptr<SceneLuaData>& luaData) {
    if (IsNull(scene)) return;
    const std::string path = AssetUtility::GetScenePath(SceneName);
    if (scene->SceneIsLoading(path)) {
        EngineLog::LogError("场景正在加载中: " + SceneName);
        return;
    }
    // Missing luaData is passed on as an empty Any, not as an Any that holds a null pointer.
    scene->LoadScene(path, luaData ? Any(luaData) : Any());
}

void SceneExtension::SafeUnloadScene(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                                     const Any& UserData) {
    if (IsNull(scene)) return;
    const std::string path = AssetUtility::GetScenePath(SceneName);
    if (!scene->SceneIsLoaded(path)) {
        if (scene->SceneIsLoading(path)) {
            EngineLog::LogWarning("Scene " + SceneName + " is still loading; it is unloaded once it has loaded");
            // A second request for the same path replaces the user data of the first, so one
            // unload stays pending.
            pendingUnloads_[path] = UserData;
        }
        return;
    }
    SceneManager* scenes = EngineScenes();
    auto engineScene = scenes ? scenes->GetSceneByName(SceneName) : nullptr;
    for (const auto& root : RootsOf(engineScene)) {
        if (IsNull(root)) continue;
        // Logics quit before any entity is hidden, so OnQuit still finds the scene's entities in
        // place.
        if (auto logic = root->GetComponent<SceneLogic>()) logic->OnQuit(UserData);
    }
    if (auto entities = ClientApp::Entity.Lock()) {
        // The roots are read again because OnQuit may have added or removed some.
        for (const auto& root : RootsOf(engineScene)) {
            if (IsNull(root)) continue;
            for (const auto& entity : root->GetComponentsInChildren<fw::Entity>(true)) {
                // Checked right before each hide, since hiding an earlier entity can affect others
                // in the list already collected.
                if (!IsNull(entity) && entities->IsValidEntity(entity)) entities->HideEntity(entity);
            }
        }
    }
    scene->UnloadScene(path, UserData);
    // Keeps ActiveScenePath from naming a scene that is going away; unloading a scene that is not
    // active leaves it alone.
    if (ActiveScenePath == path) ActiveScenePath = StartScenePath();
}

void SceneExtension::Restart(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                             const std::shared_ptr<SceneLuaData>& luaData) {
    if (IsNull(scene)) return;
    const std::string path = AssetUtility::GetScenePath(SceneName);
    if (!scene->SceneIsLoaded(path)) return;
    SceneManager* scenes = EngineScenes();
    auto engineScene = scenes ? scenes->GetSceneByName(SceneName) : nullptr;
    std::shared_ptr<SceneObject> host;
    std::shared_ptr<SceneLogic> old;
    // Takes the first root that has both the expected name and a SceneLogic. A scene without one
    // is left unchanged, as a restart replaces logic and does not create it.
    for (const auto& root : RootsOf(engineScene)) {
        if (IsNull(root) || root->Name() != kSceneLogicName) continue;
        if (auto logic = root->GetComponent<SceneLogic>()) {
            host = root;
            old = logic;
            break;
        }
    }
    if (!old) return;
    old->OnQuit(Any());
    // Destroyed at once, so the host does not carry the old and the new SceneLogic together when
    // the component is added below.
    SceneObject::DestroyImmediate(old);
    auto fresh = host->AddComponent<SceneLogic>();
    const Any request = luaData ? Any(luaData) : Any();
    fresh->OnInit(request);
    // The scene may be unloaded or restarted again before the timer fires. The weak pointer covers
    // a freed logic, and IsNull one that the engine destroyed while something still refers to it.
    std::weak_ptr<SceneLogic> weak = fresh;
    auto enter = [weak, request] {
        auto logic = weak.lock();
        if (logic && !IsNull(logic)) logic->OnEnter(request);
    };
    auto timers = ClientApp::Timer.Lock();
    if (!timers) {
        EngineLog::LogWarning("Scene " + SceneName + ": no timer component; the restarted logic enters at once");
        enter();
        return;
    }
    // The callback holds its own copy of enter, because it runs after this function has returned.
    timers->Add(100, 0, [enter](std::int32_t) {
        enter();
        return false;
    });
}

void SceneExtension::SetActiveScene(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName) {
    if (IsNull(scene)) return;
    const std::string path = AssetUtility::GetScenePath(SceneName);
    if (!scene->SceneIsLoaded(path)) return;
    SceneManager* scenes = EngineScenes();
    if (!scenes) return;
    auto target = scenes->GetSceneByName(SceneName);
    if (!target) return;
    auto active = scenes->GetActiveScene();
    // When another scene is active, the engine makes the change and its notification runs the
    // switch.
    if (!active || active->Name() != SceneName) {
        scenes->SetActiveScene(target);
        return;
    }
    // The target is already the engine's active scene, so the switch is called by hand. The scene
    // to leave comes from ActiveScenePath; if that is the target too, it goes off and on again.
    activeSceneChanged(scenes->GetSceneByPath(ActiveScenePath), target);
}

void SceneExtension::activeSceneChanged(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next) {
    auto manager = ClientApp::Scene.Lock();
    if (IsSwitchable(current, manager)) {
        const auto roots = RootsOf(current);
        // Logics hear OnInActive and cameras go off in a first pass; the roots go off in a second,
        // so OnInActive runs before this switch disables any root.
        for (const auto& root : roots) {
            if (IsNull(root)) continue;
            if (auto logic = root->GetComponent<SceneLogic>()) logic->OnInActive();
            for (const auto& camera : MainCameraObjects(root)) camera->SetActive(false);
        }
        for (const auto& root : roots)
            if (!IsNull(root) && root->Name() == SceneCameras::kRootName) root->SetActive(false);
    }
    if (IsSwitchable(next, manager)) {
        for (const auto& root : RootsOf(next)) {
            if (IsNull(root)) continue;
            // The root and its cameras go on before OnActive, so the logic on this root wakes to a
            // visible scene. If several cameras carry the tag, the last one found becomes the main
            // camera.
            if (root->Name() == SceneCameras::kRootName) root->SetActive(true);
            for (const auto& camera : MainCameraObjects(root)) {
                camera->SetActive(true);
                manager->SetMainCamera(camera);
            }
            if (auto logic = root->GetComponent<SceneLogic>()) logic->OnActive();
        }
    }
    // Recorded even when next was not switchable, as with the start scene, so the following switch
    // knows what it leaves. A null next keeps the old path.
    if (next) ActiveScenePath = next->Path();
}

// Removes the request as it hands it over, so it is acted on once. When there is none, userData
// stays untouched.
bool SceneExtension::TakePendingUnload(const std::string& sceneAssetPath, Any& userData) {
    auto it = pendingUnloads_.find(sceneAssetPath);
    if (it == pendingUnloads_.end()) return false;
    userData = it->second;
    pendingUnloads_.erase(it);
    return true;
}

bool SceneExtension::HasPendingUnload(const std::string& sceneAssetPath) {
    return pendingUnloads_.contains(sceneAssetPath);
}

void SceneExtension::Reset() {
    ActiveScenePath = StartScenePath();
    pendingUnloads_.clear();
}

}  // namespace vornel::game
