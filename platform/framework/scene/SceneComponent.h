#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/Notification.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel {
class Scene;
class SceneObject;
}  // namespace vornel

namespace vornel::fw {

// The framework's scene manager: loads scenes additively by scene asset name ("Assets/Game/Scenes/Home.scn")
// and unloads them again.
//
// A load reads the scene file through the resource manager (so package mode's version list applies) and
// builds the scene with the engine's scene manager once the file has arrived; the active scene stays as it
// is. Everything is reported as queued events of the framework's event pool, each in a frame after the call
// that asked: LoadSceneUpdateEventArgs (progress 0 while the file is read, then 1), then
// LoadSceneSuccessEventArgs or LoadSceneFailureEventArgs. An unload is carried out in the manager's first
// Update in a later frame and reported as UnloadSceneSuccessEventArgs or UnloadSceneFailureEventArgs.
//
// Refusals are failures, never exceptions: a name that is not a scene asset name, a scene that this manager
// has loaded, is loading or is unloading, a scene the engine has loaded itself (the start scene), or no
// resource manager give LoadSceneFailureEventArgs; unloading a scene this manager has not loaded (or that is
// still loading or already unloading) gives UnloadSceneFailureEventArgs. A failure nobody subscribed to is
// logged as a warning. The load priority is accepted for callers' sake; the resource manager serves requests
// in order.
//
// The manager knows the scenes it loaded; when the engine unloads one of them by other means (a single
// load), the manager forgets it without events. Main thread only.
class SceneComponent : public FrameworkComponent {
public:
    SceneComponent();
    ~SceneComponent() override;
    const TypeInfo* Type() const override;

    // The scene name of a scene asset name: the file name without folder and ".scn"; none for a name that
    // is not a scene asset name (empty, not a safe relative asset name, or not ending in ".scn").
    static std::optional<std::string> GetSceneName(const std::string& sceneAssetName);

    void LoadScene(const std::string& sceneAssetName);
    void LoadScene(const std::string& sceneAssetName, std::int32_t priority);
    void LoadScene(const std::string& sceneAssetName, const Any& userData);
    void LoadScene(const std::string& sceneAssetName, std::int32_t priority, const Any& userData);
    void UnloadScene(const std::string& sceneAssetName);
    void UnloadScene(const std::string& sceneAssetName, const Any& userData);

    bool SceneIsLoaded(const std::string& sceneAssetName) const;
    bool SceneIsLoading(const std::string& sceneAssetName) const;
    bool SceneIsUnloading(const std::string& sceneAssetName) const;
    // In the order the loads completed / were asked for.
    std::vector<std::string> GetLoadedSceneAssetNames() const;
    std::vector<std::string> GetLoadingSceneAssetNames() const;
    std::vector<std::string> GetUnloadingSceneAssetNames() const;
    // Whether the resource manager can find the scene asset (loaded or on disk).
    bool HasScene(const std::string& sceneAssetName) const;
    // The engine scene this manager loaded from the asset; null when it has not.
    std::shared_ptr<Scene> GetScene(const std::string& sceneAssetName) const;

    // The engine has no camera component: the main camera is the camera's scene object, held by a checked
    // reference (none once the object is destroyed).
    std::shared_ptr<SceneObject> MainCamera() const;
    void SetMainCamera(const std::shared_ptr<SceneObject>& camera);

    void Awake() override;
    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Loading;
    struct Unloading;
    struct Refusal;

    void RequestLoad(const std::string& sceneAssetName, const Any& userData);
    void FinishLoad(const std::string& sceneAssetName, std::shared_ptr<Object> asset);
    void FailLoad(const std::string& sceneAssetName, const std::string& errorMessage);
    void RunUnload(const std::string& sceneAssetName, const Any& userData);
    void Forget(const std::shared_ptr<Scene>& scene);
    void Reset();

    std::map<std::string, std::unique_ptr<Loading>> loading_;
    std::vector<std::string> loadingOrder_;
    std::vector<std::pair<std::string, Ref<Scene>>> loaded_;
    std::vector<Unloading> unloading_;
    std::vector<Refusal> refusals_;
    Ref<SceneObject> mainCamera_;
    Notification<const std::shared_ptr<Scene>&>::Id unloadedSubscription_ = 0;
};

}  // namespace vornel::fw
