#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/resource/HasAssetResult.h"
#include "platform/framework/resource/LoadAssetCallbacks.h"
#include "platform/framework/resource/LoadResourceStatus.h"
#include "platform/framework/resource/ResourceMode.h"

namespace vornel::fw {

using InitResourcesCompleteCallback = std::function<void()>;

// The framework's resource manager: loads assets by asset name, asynchronously, and owns what it loaded.
//
// Sources. In editor resource mode (the default) assets come straight from the content source folder,
// Application::ContentPath(). Otherwise, in Package mode, they come from the read-only root, checked
// against its version list (VersionList::kFileName), which InitResources reads first. The read-write root is
// reserved for the updatable modes, where a file present there will win; those modes are not supported yet.
//
// Threads. File reads and hash checks run on LoadAgentCount worker threads; parsing and every callback run
// on the main thread in this component's Update, in a frame after the request, never inside the call that
// made it. The settings are read when a request is made.
//
// Ownership. Loaded assets are cached by name with a reference count: each LoadAsset that succeeds counts
// one, a load of a cached name hands out the same object, UnloadAsset counts one down and the manager
// forgets the asset at zero. Concurrent loads of one name read the file once.
//
// Asset names are relative "/" separated names (VersionList::IsSafeName); any other name is refused with
// NotExist, so outside input cannot reach files outside the roots. Main thread only.
class ResourceComponent : public FrameworkComponent {
public:
    ResourceComponent();
    ~ResourceComponent() override;
    const TypeInfo* Type() const override;

    // Settings (reflected as properties, so the start scene's template can set them).
    bool EditorResourceMode() const { return editorResourceMode_; }
    void SetEditorResourceMode(bool value) { editorResourceMode_ = value; }
    ResourceMode GetResourceMode() const { return resourceMode_; }
    void SetResourceMode(ResourceMode value) { resourceMode_ = value; }
    // Effective: the configured folder, or Application::ContentPath() when it is empty.
    std::string ReadOnlyPath() const;
    void SetReadOnlyPath(const std::string& path) { readOnlyPath_ = path; }
    // Effective: the configured folder, or Application::PersistentDataPath() + "/Resources" when it is empty.
    std::string ReadWritePath() const;
    void SetReadWritePath(const std::string& path) { readWritePath_ = path; }
    // Worker threads for file reads (at least 1), fixed when the first worker starts.
    int LoadAgentCount() const { return loadAgentCount_; }
    void SetLoadAgentCount(int count) { loadAgentCount_ = count; }

    // Editor mode: completes in a later frame. Package mode: reads and verifies the version list on a worker
    // and completes in a later frame; on failure the error is logged naming the file, InitResourcesError
    // holds it, the callback is not called and the manager's state is unchanged (a list is taken whole or
    // not at all). Updatable modes fail ("not supported yet"). A successful call clears InitResourcesError.
    void InitResources(InitResourcesCompleteCallback callback);
    const std::string& InitResourcesError() const { return initResourcesError_; }
    // Whether assets can be requested: editor mode, or a version list was read.
    bool ResourcesReady() const;

    // Loads an asset; exactly one of the callbacks runs later on the main thread (a missing one is skipped).
    void LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks);
    void LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks, const Any& userData);
    void LoadAsset(const std::string& assetName, LoadAssetSuccessCallback success, LoadAssetFailureCallback failure,
                   const Any& userData = {});
    // Counts a loaded asset down; an asset the manager does not hold is ignored with a warning.
    void UnloadAsset(const std::shared_ptr<Object>& asset);
    HasAssetResult HasAsset(const std::string& assetName) const;

    // Names whose file is being read or parsed (loads joined to one read count once).
    int LoadingAssetCount() const;
    // Assets held.
    int LoadedAssetCount() const;
    // The version list's patch number, 0 without one.
    std::int32_t Version() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct State;

    bool editorResourceMode_ = true;
    ResourceMode resourceMode_ = ResourceMode::Package;
    std::string readOnlyPath_;
    std::string readWritePath_;
    int loadAgentCount_ = 2;
    std::string initResourcesError_;
    std::unique_ptr<State> state_;
};

}  // namespace vornel::fw
