#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "src/hotupdate/AssetUtility.h"

namespace vornel {
class Scene;
}

namespace vornel::fw {
class SceneComponent;
}

namespace vornel::game {

class SceneLuaData;

// Scene operations the game adds to the framework's scene manager (the registry's Scene entry; Lua calls them as
// its methods). Scene names are short names ("Arena"), whose asset paths AssetUtility.GetScenePath builds.
//
// Switching: a scene's content sits under root objects named "root" and its main camera is tagged "MainCamera".
// Making a scene active turns the previous scene's roots and main cameras off and the new one's on, tells their
// scene logics (OnInActive, OnActive) and records the new scene's camera as the scene manager's main camera. Only
// scenes the scene manager loaded are switched (never the start scene).
//
// Main thread only.
class SceneExtension {
public:
    static constexpr const char* kStartScene = "Assets/Game/Start";
    static constexpr const char* kSceneLogicName = "[SceneLogic]";

    // Asset path of the scene the runtime treats as active; starts at the start scene. Defined in the header so
    // the application entry can reset it without linking the scene library.
    static inline std::string ActiveScenePath = std::string(kStartScene) + AssetUtility::SceneExtension;
    static std::string StartScenePath() { return std::string(kStartScene) + AssetUtility::SceneExtension; }

    // Loads the scene; once it has loaded, a "[SceneLogic]" root object runs the script of luaData
    // (SceneLoadEventRegister). A scene still loading is refused with an error log.
    static void LoadSceneAddLogic(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                                  const std::shared_ptr<SceneLuaData>& luaData);
    // Quits the scene's logic (OnQuit with the user data), hides the entities below its roots that the entity
    // manager still has and unloads it. A scene that is still loading is unloaded as soon as its load lands,
    // without logic (a warning says so); a scene that is neither loaded nor loading is left alone.
    static void SafeUnloadScene(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                                const Any& UserData);
    // Replaces the scene's logic by a fresh one running luaData's script: OnInit at once, OnEnter 100 ms of scaled
    // time later (the registry's game-time wheel). The scene's objects stay.
    static void Restart(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName,
                        const std::shared_ptr<SceneLuaData>& luaData);
    // Makes the loaded scene the engine's active scene and switches roots and cameras; for the scene that is
    // active already the switch runs anyway (off, then on again).
    static void SetActiveScene(const std::shared_ptr<fw::SceneComponent>& scene, const std::string& SceneName);
    // The switch itself, subscribed to the engine's active-scene-changed notification.
    static void activeSceneChanged(const std::shared_ptr<Scene>& current, const std::shared_ptr<Scene>& next);

    // Unloads asked for while the scene loaded, by asset path: taken by the load's outcome.
    static bool TakePendingUnload(const std::string& sceneAssetPath, Any& userData);
    static bool HasPendingUnload(const std::string& sceneAssetPath);
    // Back to the state at process start (tests, a second run in one process).
    static void Reset();

private:
    static std::map<std::string, Any> pendingUnloads_;
};

}  // namespace vornel::game
