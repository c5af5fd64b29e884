#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/framework/EventHandlerId.h"
#include "platform/framework/resource/CheckVersionListResult.h"
#include "platform/framework/resource/LoadResourceStatus.h"
#include "platform/framework/resource/ResourceCheck.h"
#include "platform/framework/resource/ResourceUpdateCallbacks.h"
#include "platform/framework/resource/VerifiedRecord.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw {

class DownloadComponent;
class EventComponent;
class GameEventArgs;
class LoadAgentPool;

// The resource manager's updatable modes: which local copy of each file is in force, and the update steps
// that bring the read-write root up to a server's patch (ResourceComponent's public operations call in here).
//
// Downloads go through the framework's download manager into the read-write root's staging folder, each
// checked there for its compressed length and CRC-32; a worker thread inflates each into place atomically
// (verified for its length and CRC-32 on the way), records it in the verified record and deletes its staged
// copy. Results reach the main thread through a queue drained in Update, in a frame after the request. Main
// thread only.
class ResourceUpdater {
public:
    using InitCallback = std::function<void(const std::string& error)>;
    using VersionListSuccess = UpdateVersionListSuccessCallback;
    using VersionListFailure = UpdateVersionListFailureCallback;
    using CheckComplete = CheckResourcesCompleteCallback;
    using UpdateComplete = UpdateResourcesCompleteCallback;
    // Free bytes of the file system holding the folder; nullopt when unknown.
    using FreeSpaceProbe = std::function<std::optional<std::int64_t>(const std::string& folder)>;

    struct Settings {
        std::string readOnlyRoot;
        std::string readWriteRoot;
        std::string prefixUri;
        std::int32_t retryCount = 3;
        // 0: the download manager's own count.
        std::int32_t downloadAgentCount = 0;
    };

    // The largest version list taken (inflated bytes).
    static constexpr std::int64_t kMaxVersionListLength = 64 * 1024 * 1024;

    // `owner` sends the update events; it must outlive this object.
    explicit ResourceUpdater(Object& owner);
    ~ResourceUpdater();
    ResourceUpdater(const ResourceUpdater&) = delete;
    ResourceUpdater& operator=(const ResourceUpdater&) = delete;

    // Reads the local lists and the record without checking files; `done` gets "" or the error.
    void Init(const Settings& settings, InitCallback done);
    // Compares the local list's patch number with the latest; reads the lists now (they are small).
    CheckVersionListResult CheckVersionList(const Settings& settings, std::int32_t latestInternalResourceVersion) const;
    void UpdateVersionList(const Settings& settings, std::int32_t versionListLength, std::int32_t versionListHashCode,
                           std::int32_t versionListZipLength, std::int32_t versionListZipHashCode,
                           VersionListSuccess onSuccess, VersionListFailure onFailure);
    void CheckResources(const Settings& settings, CheckComplete onComplete);
    void UpdateResources(const Settings& settings, UpdateComplete onComplete);

    // Loads: where an asset's bytes come from.
    struct Source {
        std::string path;
        VersionList::Entry expected;
        bool readWrite = false;
    };
    struct Refusal {
        LoadResourceStatus status = LoadResourceStatus::NotExist;
        std::string message;
    };
    bool Ready() const { return ready_ && local_.Current(); }
    // The source of a safe asset name, or why there is none.
    std::optional<Source> Resolve(const std::string& assetName, Refusal* refusal) const;
    // A read-write copy failed its check on load: it is no longer used, and the next check hashes it again.
    void Forget(const std::string& assetName, const VersionList::Entry& expected);
    // The patch number of the list in force, 0 without one.
    std::int32_t Version() const;

    // A version-list download, a resource check or a resource update is running.
    bool Busy() const;
    // Files of the running update not finished yet, and those of them being downloaded or inflated.
    std::int32_t UpdateWaitingCount() const;
    std::int32_t UpdatingCount() const;
    // The last error of an update step; cleared when a step starts.
    const std::string& LastError() const { return lastError_; }

    void SetFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }

    void Update();

private:
    struct Item;
    struct Batch;
    struct ListDownload;
    struct Inbox;
    struct Work {
        std::int32_t frame = 0;
        std::function<void()> run;
    };

    void Later(std::function<void()> run);
    bool Subscribe(EventComponent& events);
    void Unsubscribe();
    void OnDownloadUpdate(std::int32_t serialId, std::int64_t currentLength);
    void OnDownloadSuccess(std::int32_t serialId);
    void OnDownloadFailure(std::int32_t serialId, const std::string& errorMessage);
    void OnAllComplete(bool result);
    void ListDownloaded();
    void Complete(bool result, UpdateComplete onComplete);
    void Advance();
    void StartItem(std::size_t index);
    void Inflate(std::size_t index);
    void AttemptFailed(std::size_t index, const std::string& errorMessage);
    void FinishBatch();
    // The download manager or the event component went away mid-step: what waits on them fails.
    void Abandon();
    void Fail(const std::string& error);
    void Fire(const std::shared_ptr<GameEventArgs>& e);
    LoadAgentPool& Pool();

    Object& owner_;
    std::shared_ptr<Inbox> inbox_;
    std::unique_ptr<LoadAgentPool> pool_;
    std::deque<Work> work_;

    // What is in force: the lists read last (loads use local_.Current()) and the verified read-write files.
    ResourceCheck::Local local_;
    VerifiedRecord::Map verified_;
    bool ready_ = false;
    // The roots the lists in force were read from.
    std::string readOnlyRoot_;
    std::string readWriteRoot_;
    // Files the last resource check found out of date; a check that failed leaves checkError_.
    std::optional<std::vector<VersionList::Entry>> pending_;
    std::string checkError_;
    bool checking_ = false;
    // Verified copies that failed a read since the last check.
    std::set<std::string, std::less<>> suspects_;

    std::unique_ptr<ListDownload> list_;
    std::unique_ptr<Batch> batch_;
    bool advancing_ = false;
    // Callbacks of finished updates, called in order as their completion events are delivered.
    std::deque<UpdateComplete> completions_;
    std::string lastError_;
    FreeSpaceProbe freeSpace_;

    Ref<EventComponent> events_;
    Ref<DownloadComponent> downloads_;
    std::vector<std::pair<int, EventHandlerId>> subscriptions_;
};

}  // namespace vornel::fw
