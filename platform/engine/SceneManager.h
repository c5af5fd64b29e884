#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Notification.h"

namespace vornel {

class Scene;
class SceneObject;

enum class LoadSceneMode : std::int32_t { Single = 0, Additive = 1 };

// A scene load that completes in a later frame.
class SceneLoadOperation final : public Object {
public:
    using Completed = std::function<void(const SceneLoadOperation&)>;

    SceneLoadOperation(std::string assetName, LoadSceneMode mode) : assetName_(std::move(assetName)), mode_(mode) {}
    const TypeInfo* Type() const override;

    const std::string& AssetName() const { return assetName_; }
    LoadSceneMode Mode() const { return mode_; }
    bool IsDone() const { return done_; }
    // 0 until the load ran, then 1.
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    // The loaded scene; null while loading and when the load failed.
    std::shared_ptr<Scene> GetScene() const { return scene_; }
    // Empty unless the load failed.
    const std::string& Error() const { return error_; }
    // Called once when done (at once when done already).
    void OnCompleted(Completed callback);

private:
    friend class SceneManager;
    void Finish(std::shared_ptr<Scene> scene, std::string error);

    std::string assetName_;
    LoadSceneMode mode_;
    bool done_ = false;
    std::shared_ptr<Scene> scene_;
    std::string error_;
    std::vector<Completed> callbacks_;
};

// The loaded scenes of one engine run. Scene files (".scn") are loaded by asset name from the content root
// (Application::ContentPath). Objects kept across scene changes live in a separate scene that is not among
// the loaded scenes but is searched and updated with them.
class SceneManager {
public:
    static constexpr const char* kSceneExtension = ".scn";
    static constexpr const char* kKeptSceneName = "KeepAcrossScenes";

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The running engine's scene manager; throws std::logic_error when no engine runs.
    static SceneManager& Current();

    // Loads at once. Single replaces every loaded scene (kept objects stay) and makes the new scene active;
    // Additive adds it. The ".scn" extension may be left out. Throws ContentError when the file is missing or
    // malformed; nothing changes then.
    std::shared_ptr<Scene> LoadScene(const std::string& assetName, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads, as LoadScene does, from the text of the scene file `assetName` read elsewhere (by the resource
    // manager, say); the asset name names the scene and its path. Throws ContentError for malformed content.
    std::shared_ptr<Scene> LoadSceneContent(const std::string& assetName, const std::string& content,
                                            LoadSceneMode mode = LoadSceneMode::Additive);
    // Loads at the start of the next frame; failures are reported through the operation (and logged).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& assetName,
                                                       LoadSceneMode mode = LoadSceneMode::Additive);
    // Unloads a loaded scene (its objects are destroyed at once). The last loaded scene cannot be unloaded.
    bool UnloadScene(const std::shared_ptr<Scene>& scene);
    bool UnloadScene(const std::string& nameOrPath);
    // An empty scene added to the loaded scenes.
    std::shared_ptr<Scene> CreateScene(const std::string& name);

    std::shared_ptr<Scene> GetActiveScene() const;
    bool SetActiveScene(const std::shared_ptr<Scene>& scene);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    std::shared_ptr<Scene> GetSceneAt(int index) const;
    std::shared_ptr<Scene> GetSceneByName(const std::string& name) const;
    std::shared_ptr<Scene> GetSceneByPath(const std::string& path) const;
    const std::vector<std::shared_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    // The scene of objects kept across scene changes (made on first use).
    std::shared_ptr<Scene> KeptScene();
    // Loaded scenes, then the kept scene when it exists.
    std::vector<std::shared_ptr<Scene>> AllScenes() const;

    // Moves a root object (or the root of the given object) into another loaded scene.
    bool MoveObjectToScene(const std::shared_ptr<SceneObject>& object, const std::shared_ptr<Scene>& scene);

    Notification<const std::shared_ptr<Scene>&, LoadSceneMode>& SceneLoaded() { return sceneLoaded_; }
    Notification<const std::shared_ptr<Scene>&>& SceneUnloaded() { return sceneUnloaded_; }
    Notification<const std::shared_ptr<Scene>&, const std::shared_ptr<Scene>&>& ActiveSceneChanged() {
        return activeSceneChanged_;
    }

    // The engine runs queued loads at the start of a frame and unloads everything at shutdown.
    void RunQueuedLoads();
    void UnloadAll();

    // The file a scene asset name resolves to.
    static std::string SceneFile(const std::string& assetName);
    // The scene name of an asset name: the file name without folders and extension.
    static std::string SceneNameOf(const std::string& assetName);

private:
    void DestroyScene(const std::shared_ptr<Scene>& scene);

    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<Scene> kept_;
    std::shared_ptr<Scene> active_;
    std::vector<std::shared_ptr<SceneLoadOperation>> queued_;
    Notification<const std::shared_ptr<Scene>&, LoadSceneMode> sceneLoaded_;
    Notification<const std::shared_ptr<Scene>&> sceneUnloaded_;
    Notification<const std::shared_ptr<Scene>&, const std::shared_ptr<Scene>&> activeSceneChanged_;
};

}  // namespace vornel
