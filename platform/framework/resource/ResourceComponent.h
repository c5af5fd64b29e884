#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/resource/CheckVersionListResult.h"
#include "platform/framework/resource/HasAssetResult.h"
#include "platform/framework/resource/LoadAssetCallbacks.h"
#include "platform/framework/resource/LoadResourceStatus.h"
#include "platform/framework/resource/ResourceMode.h"
#include "platform/framework/resource/ResourceUpdateCallbacks.h"

namespace vornel::fw {

class ResourceUpdater;

using InitResourcesCompleteCallback = std::function<void()>;

// The framework's resource manager: loads assets by asset name, asynchronously, and owns what it loaded.
//
// Sources. In editor resource mode (the default) assets come straight from the content source folder,
// Application::ContentPath(). Otherwise, in Package mode, they come from the read-only root, checked
// against its version list (VersionList::kFileName), which InitResources reads first. In the updatable modes
// (Updatable, UpdatableWhilePlaying) the list in force is the read-write root's when it has one, else the
// packaged one, and each file comes from its verified read-write copy (VerifiedRecord) or, failing that, from
// its packaged copy when that matches the list; every read checks the length and CRC-32 as in Package mode.
//
// Updating (updatable modes): CheckVersionList compares the local list's patch number, UpdateVersionList
// downloads the server's list, CheckResources compares the local files with it and UpdateResources downloads
// what changed, all below UpdatePrefixUri in the layout of PatchLayout, through the framework's download
// manager. Each step reports in a later frame; the per-file events are ResourceUpdateStartEventArgs,
// ResourceUpdateChangedEventArgs, ResourceUpdateSuccessEventArgs and ResourceUpdateFailureEventArgs, and
// ResourceUpdateAllCompleteEventArgs follows them when an update ends, just before its callback. Calling a step
// while another runs, or outside the updatable modes, throws FrameworkException.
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
    // not at all). Updatable modes: the same with the list in force and the verified record, without
    // checking files (CheckResources does), so content updated earlier loads without a server. A successful
    // call clears InitResourcesError.
    void InitResources(InitResourcesCompleteCallback callback);
    const std::string& InitResourcesError() const { return initResourcesError_; }
    // Whether assets can be requested: editor mode, or a version list was read.
    bool ResourcesReady() const;

    // Loads an asset; exactly one of the callbacks runs later on the main thread (a missing one is skipped).
    void LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks);
    void LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks, const Any& userData);
    void LoadAsset(const std::string& assetName, LoadAssetSuccessCallback success, LoadAssetFailureCallback failure,
                   const Any& userData = {});
    // The same, with callbacks that many loads can share without copying them (null: none).
    void LoadAsset(const std::string& assetName, std::shared_ptr<const LoadAssetCallbacks> callbacks,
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

    // ---- updatable modes ----

    // The address every version list and resource download is fetched below (PatchLayout's layout).
    const std::string& UpdatePrefixUri() const { return updatePrefixUri_; }
    void SetUpdatePrefixUri(const std::string& uri) { updatePrefixUri_ = uri; }
    // Further attempts at a file of an update after a failed one (default 3); the download manager's own
    // resuming retries come on top of these.
    std::int32_t UpdateRetryCount() const { return updateRetryCount_; }
    void SetUpdateRetryCount(std::int32_t count);
    // Files an update downloads at the same time, handed to the download manager when an update starts; 0 (the
    // default) keeps the download manager's own count.
    std::int32_t UpdateDownloadAgentCount() const { return updateDownloadAgentCount_; }
    void SetUpdateDownloadAgentCount(std::int32_t count);

    // Whether the local list (the read-write root's, else the packaged one) carries a patch number other than
    // the latest; a damaged read-write list needs an update. Reads the lists during the call.
    CheckVersionListResult CheckVersionList(std::int32_t latestInternalResourceVersion);
    // Downloads PatchLayout::VersionListFileName(versionListHashCode) below UpdatePrefixUri, checks its compressed
    // length and CRC-32, inflates it, checks its length and CRC-32, reads it and stores it atomically as the
    // read-write root's list; then calls onSuccess(path of the stored list, address), otherwise
    // onFailure(address, reason), in a later frame.
    void UpdateVersionList(std::int32_t versionListLength, std::int32_t versionListHashCode,
                           std::int32_t versionListZipLength, std::int32_t versionListZipHashCode,
                           UpdateVersionListSuccessCallback onSuccess, UpdateVersionListFailureCallback onFailure);
    // Compares the read-write root and the packaged content with the list in force on a worker (ResourceCheck):
    // deletes read-write files the list no longer names (removedCount) and copies that do not match it, and
    // counts the files to download. Afterwards assets load from what is verified. A check that cannot run
    // (no readable list) logs the error and reports (true, 0, 0, 0, 0); UpdateResources then fails with it.
    void CheckResources(CheckResourcesCompleteCallback onComplete);
    // Downloads, inflates, verifies and puts in place every file the last check found out of date, retrying
    // each UpdateRetryCount times; calls onComplete(true when every file was updated) in a later frame, after
    // the files' events. Refuses to start, with onComplete(false) and LastUpdateError, when the read-write
    // root's file system has less free space than the compressed and inflated bytes plus a margin. After a
    // failure the next call fetches only the files that failed.
    void UpdateResources(UpdateResourcesCompleteCallback onComplete);
    // Files of the running update not finished yet, and those being downloaded or inflated now.
    std::int32_t UpdateWaitingCount() const;
    std::int32_t UpdatingCount() const;
    // Why the last update step failed; cleared when a step starts.
    std::string LastUpdateError() const;
    // Replaces the free-space figure of the read-write root's file system (tests); empty restores it.
    void SetFreeSpaceProbe(std::function<std::optional<std::int64_t>(const std::string& folder)> probe);

    void Update() override;
    void OnDestroy() override;

private:
    struct State;

    bool Updatable() const;
    // The updatable modes' state; throws FrameworkException outside those modes.
    ResourceUpdater& Updater(const char* operation);

    bool editorResourceMode_ = true;
    ResourceMode resourceMode_ = ResourceMode::Package;
    std::string readOnlyPath_;
    std::string readWritePath_;
    int loadAgentCount_ = 2;
    std::string updatePrefixUri_;
    std::int32_t updateRetryCount_ = 3;
    std::int32_t updateDownloadAgentCount_ = 0;
    std::string initResourcesError_;
    std::unique_ptr<State> state_;
};

}  // namespace vornel::fw
