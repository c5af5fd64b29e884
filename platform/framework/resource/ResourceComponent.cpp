#include "platform/framework/resource/ResourceComponent.h"

#include <chrono>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/Time.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/resource/AssetLoaderRegistry.h"
#include "platform/framework/resource/LoadAgentPool.h"
#include "platform/framework/resource/ResourceUpdater.h"
#include "platform/framework/resource/VersionList.h"

namespace vornel::fw {

namespace {

using Clock = std::chrono::steady_clock;

// Runs before the request frames of any item: a worker's file result is parsed as soon as it arrives.
constexpr std::int32_t kAnyFrame = std::numeric_limits<std::int32_t>::min();

const char* ModeName(ResourceMode mode) {
    switch (mode) {
        case ResourceMode::Unspecified: return "Unspecified";
        case ResourceMode::Package: return "Package";
        case ResourceMode::Updatable: return "Updatable";
        case ResourceMode::UpdatableWhilePlaying: return "UpdatableWhilePlaying";
    }
    return "?";
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::string HashText(std::int32_t hash) {
    static constexpr char digits[] = "0123456789abcdef";
    auto u = static_cast<std::uint32_t>(hash);
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, u >>= 4) s[static_cast<std::size_t>(i)] = digits[u & 0xF];
    return s;
}

// What a worker found for one file.
struct FileRead {
    bool ok = false;
    LoadResourceStatus status = LoadResourceStatus::NotExist;
    std::string message;
    Bytes bytes;
};

FileRead ReadFile(const std::string& assetName, const std::string& path, const VersionList::Entry* expected) {
    FileRead r;
    if (!FileUtil::IsFile(path)) {
        r.message = expected ? "asset " + Quoted(assetName) + " is in the version list but its file " + path + " is missing"
                             : "asset " + Quoted(assetName) + " does not exist (no file " + path + ")";
        return r;
    }
    auto bytes = FileUtil::ReadAllBytes(path);
    if (!bytes) {
        r.status = LoadResourceStatus::AssetError;
        r.message = "asset " + Quoted(assetName) + ": cannot read " + path;
        return r;
    }
    if (expected) {
        auto length = static_cast<std::int64_t>(bytes->size());
        if (length != expected->Length) {
            r.status = LoadResourceStatus::AssetError;
            r.message = "asset " + Quoted(assetName) + " is damaged: its length " + std::to_string(length) +
                        " differs from the version list's " + std::to_string(expected->Length);
            return r;
        }
        std::int32_t hash = VersionList::HashCode(*bytes);
        if (hash != expected->HashCode) {
            r.status = LoadResourceStatus::AssetError;
            r.message = "asset " + Quoted(assetName) + " is damaged: its hash code " + HashText(hash) +
                        " differs from the version list's " + HashText(expected->HashCode);
            return r;
        }
    }
    r.ok = true;
    r.bytes = std::move(*bytes);
    return r;
}

}  // namespace

struct ResourceComponent::State {
    struct Request {
        LoadAssetCallbacks callbacks;
        Any userData;
        Clock::time_point start;
        std::int32_t frame = 0;
    };
    struct Loaded {
        std::shared_ptr<Object> asset;
        int count = 0;
    };
    // Work for the main thread, run in Update of a frame after `frame`.
    struct Ready {
        std::int32_t frame = 0;
        std::function<void()> run;
    };
    // Filled by the workers, emptied by Update.
    struct Inbox {
        std::mutex mutex;
        std::vector<Ready> items;

        void Post(Ready item) {
            std::lock_guard lock(mutex);
            items.push_back(std::move(item));
        }
        std::vector<Ready> Take() {
            std::lock_guard lock(mutex);
            return std::exchange(items, {});
        }
    };

    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    std::unique_ptr<LoadAgentPool> pool;
    std::deque<Ready> ready;
    std::map<std::string, std::vector<Request>> pending;
    std::map<std::string, Loaded> loaded;
    // The verified list of the package root, taken whole by a successful InitResources.
    std::optional<VersionList> versionList;
    std::string packageRoot;
    // The updatable modes' lists, record and update steps; made when those modes are first used.
    std::unique_ptr<ResourceUpdater> updater;
    // Whether the last load was made in an updatable mode (the files its template references come from there).
    bool updatableReads = false;

    LoadAgentPool& Pool(int agents) {
        if (!pool) pool = std::make_unique<LoadAgentPool>(agents);
        return *pool;
    }

    // A file of the package that a packaged template references, read with the same checks as the template.
    Bytes ReadPackaged(const std::string& assetName) const {
        if (updatableReads && updater) return ReadUpdatable(assetName);
        const VersionList::Entry* entry = versionList ? versionList->Find(assetName) : nullptr;
        if (!entry) throw ContentError("asset " + Quoted(assetName) + " is not in the version list");
        FileRead read = ReadFile(assetName, FileUtil::Join(packageRoot, assetName), entry);
        if (!read.ok) throw ContentError(read.message);
        return std::move(read.bytes);
    }

    // A file that a template loaded in an updatable mode references, from the copy in force.
    Bytes ReadUpdatable(const std::string& assetName) const {
        ResourceUpdater::Refusal refusal;
        std::optional<ResourceUpdater::Source> source = updater->Resolve(assetName, &refusal);
        if (!source) throw ContentError(refusal.message);
        FileRead read = ReadFile(assetName, source->path, &source->expected);
        if (!read.ok) throw ContentError(read.message);
        return std::move(read.bytes);
    }

    // A worker's read of a pending name: parses it and schedules the callbacks of every waiting request.
    void Deliver(const std::string& assetName, FileRead read, bool packaged) {
        auto node = pending.extract(assetName);
        if (node.empty()) return;
        std::vector<Request> requests = std::move(node.mapped());
        std::shared_ptr<Object> asset;
        if (read.ok) {
            try {
                std::optional<ObjectTemplate::ScopedAssetReader> packagedAssets;
                if (packaged) packagedAssets.emplace([this](const std::string& name) { return ReadPackaged(name); });
                asset = AssetLoaderRegistry::Load(assetName, std::move(read.bytes));
                if (!asset) read.message = "asset " + Quoted(assetName) + ": its loader gave no asset";
            } catch (const std::exception& e) {
                read.message = e.what();
                if (read.message.find(assetName) == std::string::npos)
                    read.message = "asset " + Quoted(assetName) + ": " + read.message;
            }
            read.status = LoadResourceStatus::AssetError;
        }
        if (asset) loaded[assetName] = Loaded{asset, static_cast<int>(requests.size())};
        // In request order, ahead of what is queued, each in a frame after its request.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            std::int32_t frame = it->frame;
            ready.push_front({frame, [assetName, asset, status = read.status, message = read.message,
                                      request = std::move(*it)] {
                                  if (asset) {
                                      if (!request.callbacks.LoadAssetSuccess) return;
                                      std::chrono::duration<float> d = Clock::now() - request.start;
                                      request.callbacks.LoadAssetSuccess(assetName, asset, d.count(), request.userData);
                                  } else if (request.callbacks.LoadAssetFailure) {
                                      request.callbacks.LoadAssetFailure(assetName, status, message, request.userData);
                                  } else {
                                      FrameworkLog::Warning(message);
                                  }
                              }});
        }
    }
};

ResourceComponent::ResourceComponent() : state_(std::make_unique<State>()) {}

ResourceComponent::~ResourceComponent() = default;

const TypeInfo* ResourceComponent::Type() const { return TypeRegistry::Instance().Find<ResourceComponent>(); }

std::string ResourceComponent::ReadOnlyPath() const {
    return readOnlyPath_.empty() ? Application::ContentPath() : readOnlyPath_;
}

std::string ResourceComponent::ReadWritePath() const {
    return readWritePath_.empty() ? FileUtil::Join(Application::PersistentDataPath(), "Resources") : readWritePath_;
}

bool ResourceComponent::ResourcesReady() const {
    if (editorResourceMode_) return true;
    if (Updatable()) return state_->updater && state_->updater->Ready();
    return resourceMode_ == ResourceMode::Package && state_->versionList.has_value();
}

bool ResourceComponent::Updatable() const {
    return !editorResourceMode_ &&
           (resourceMode_ == ResourceMode::Updatable || resourceMode_ == ResourceMode::UpdatableWhilePlaying);
}

namespace {

ResourceUpdater::Settings UpdaterSettings(const ResourceComponent& c) {
    return {c.ReadOnlyPath(), c.ReadWritePath(), c.UpdatePrefixUri(), c.UpdateRetryCount(),
            c.UpdateDownloadAgentCount()};
}

}  // namespace

ResourceUpdater& ResourceComponent::Updater(const char* operation) {
    if (!Updatable())
        throw FrameworkException(std::string(operation) + " needs an updatable resource mode (Updatable or "
                                 "UpdatableWhilePlaying) outside editor resource mode; the mode is " +
                                 (editorResourceMode_ ? std::string("editor") : std::string(ModeName(resourceMode_))) +
                                 ".");
    if (!state_->updater) state_->updater = std::make_unique<ResourceUpdater>(*this);
    return *state_->updater;
}

void ResourceComponent::SetUpdateRetryCount(std::int32_t count) {
    if (count < 0)
        throw FrameworkException("UpdateRetryCount must not be negative, not " + std::to_string(count) + ".");
    updateRetryCount_ = count;
}

void ResourceComponent::SetUpdateDownloadAgentCount(std::int32_t count) {
    if (count < 0)
        throw FrameworkException("UpdateDownloadAgentCount must not be negative, not " + std::to_string(count) + ".");
    updateDownloadAgentCount_ = count;
}

CheckVersionListResult ResourceComponent::CheckVersionList(std::int32_t latestInternalResourceVersion) {
    return Updater("CheckVersionList").CheckVersionList(UpdaterSettings(*this), latestInternalResourceVersion);
}

void ResourceComponent::UpdateVersionList(std::int32_t versionListLength, std::int32_t versionListHashCode,
                                          std::int32_t versionListZipLength, std::int32_t versionListZipHashCode,
                                          UpdateVersionListSuccessCallback onSuccess,
                                          UpdateVersionListFailureCallback onFailure) {
    Updater("UpdateVersionList")
        .UpdateVersionList(UpdaterSettings(*this), versionListLength, versionListHashCode, versionListZipLength,
                           versionListZipHashCode, std::move(onSuccess), std::move(onFailure));
}

void ResourceComponent::CheckResources(CheckResourcesCompleteCallback onComplete) {
    Updater("CheckResources").CheckResources(UpdaterSettings(*this), std::move(onComplete));
}

void ResourceComponent::UpdateResources(UpdateResourcesCompleteCallback onComplete) {
    Updater("UpdateResources").UpdateResources(UpdaterSettings(*this), std::move(onComplete));
}

std::int32_t ResourceComponent::UpdateWaitingCount() const {
    return state_->updater ? state_->updater->UpdateWaitingCount() : 0;
}

std::int32_t ResourceComponent::UpdatingCount() const { return state_->updater ? state_->updater->UpdatingCount() : 0; }

std::string ResourceComponent::LastUpdateError() const {
    return state_->updater ? state_->updater->LastError() : std::string();
}

void ResourceComponent::SetFreeSpaceProbe(std::function<std::optional<std::int64_t>(const std::string&)> probe) {
    if (!state_->updater) state_->updater = std::make_unique<ResourceUpdater>(*this);
    state_->updater->SetFreeSpaceProbe(std::move(probe));
}

void ResourceComponent::InitResources(InitResourcesCompleteCallback callback) {
    if (editorResourceMode_) {
        state_->ready.push_back({Time::FrameCount(), [this, callback = std::move(callback)] {
                                     initResourcesError_.clear();
                                     if (callback) callback();
                                 }});
        return;
    }
    if (Updatable()) {
        auto done = [this, callback = std::move(callback)](const std::string& error) {
            if (!error.empty()) {
                initResourcesError_ = "cannot initialise resources: " + error;
                FrameworkLog::Error(initResourcesError_);
                return;
            }
            initResourcesError_.clear();
            if (callback) callback();
        };
        Updater("InitResources").Init(UpdaterSettings(*this), std::move(done));
        return;
    }
    if (resourceMode_ != ResourceMode::Package) {
        initResourcesError_ = std::string("cannot initialise resources: resource mode ") + ModeName(resourceMode_) +
                              " is not a mode (set Package, Updatable or editor resource mode)";
        FrameworkLog::Error(initResourcesError_);
        return;
    }
    std::string root = ReadOnlyPath();
    std::string file = FileUtil::Join(root, VersionList::kFileName);
    std::int32_t frame = Time::FrameCount();
    auto inbox = state_->inbox;
    state_->Pool(loadAgentCount_).Submit([this, inbox, root, file, frame, callback = std::move(callback)]() mutable {
        std::optional<VersionList> list;
        std::string error;
        if (auto bytes = FileUtil::ReadAllBytes(file)) {
            try {
                list = VersionList::Parse(*bytes, file);
            } catch (const std::exception& e) {
                error = e.what();
            }
        } else {
            error = file + ": " + (FileUtil::Exists(file) ? "cannot read the version list" : "version list not found");
        }
        inbox->Post({frame, [this, list = std::move(list), error = std::move(error), root = std::move(root),
                             callback = std::move(callback)]() mutable {
                         if (!list) {
                             initResourcesError_ = "cannot initialise resources: " + error;
                             FrameworkLog::Error(initResourcesError_);
                             return;
                         }
                         state_->versionList = std::move(list);
                         state_->packageRoot = std::move(root);
                         initResourcesError_.clear();
                         if (callback) callback();
                     }});
    });
}

void ResourceComponent::LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks) {
    LoadAsset(assetName, callbacks, Any());
}

void ResourceComponent::LoadAsset(const std::string& assetName, LoadAssetSuccessCallback success,
                                  LoadAssetFailureCallback failure, const Any& userData) {
    LoadAsset(assetName, LoadAssetCallbacks(std::move(success), std::move(failure)), userData);
}

void ResourceComponent::LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks,
                                  const Any& userData) {
    State::Request request{callbacks, userData, Clock::now(), Time::FrameCount()};
    auto fail = [&](LoadResourceStatus status, std::string message) {
        state_->ready.push_back({request.frame, [assetName, status, message = std::move(message),
                                                 request = std::move(request)] {
                                     if (request.callbacks.LoadAssetFailure) {
                                         request.callbacks.LoadAssetFailure(assetName, status, message, request.userData);
                                     } else {
                                         FrameworkLog::Warning(message);
                                     }
                                 }});
    };
    if (!VersionList::IsSafeName(assetName)) {
        fail(LoadResourceStatus::NotExist, "cannot load asset " + Quoted(assetName) +
                                               ": an asset name is relative, \"/\" separated, without \".\" or \"..\" "
                                               "segments, backslashes or control characters");
        return;
    }
    if (auto it = state_->loaded.find(assetName); it != state_->loaded.end()) {
        ++it->second.count;
        state_->ready.push_back({request.frame, [assetName, asset = it->second.asset, request = std::move(request)] {
                                     if (!request.callbacks.LoadAssetSuccess) return;
                                     std::chrono::duration<float> d = Clock::now() - request.start;
                                     request.callbacks.LoadAssetSuccess(assetName, asset, d.count(), request.userData);
                                 }});
        return;
    }
    if (auto it = state_->pending.find(assetName); it != state_->pending.end()) {
        it->second.push_back(std::move(request));
        return;
    }

    std::string path;
    std::optional<VersionList::Entry> expected;
    bool readWrite = false;
    state_->updatableReads = Updatable();
    if (editorResourceMode_) {
        path = Application::ContentFile(assetName);
    } else if (Updatable()) {
        ResourceUpdater::Refusal refusal;
        std::optional<ResourceUpdater::Source> source =
            state_->updater ? state_->updater->Resolve(assetName, &refusal) : std::nullopt;
        if (!state_->updater) {
            refusal = {LoadResourceStatus::NotReady, "cannot load asset " + Quoted(assetName) +
                                                         ": the resources are not initialised (InitResources or "
                                                         "CheckResources)"};
        }
        if (!source) {
            fail(refusal.status, refusal.message);
            return;
        }
        path = std::move(source->path);
        expected = std::move(source->expected);
        readWrite = source->readWrite;
    } else if (resourceMode_ != ResourceMode::Package) {
        fail(LoadResourceStatus::NotReady, std::string("cannot load asset ") + Quoted(assetName) + ": resource mode " +
                                               ModeName(resourceMode_) + " is not a mode");
        return;
    } else if (!state_->versionList) {
        fail(LoadResourceStatus::NotReady,
             "cannot load asset " + Quoted(assetName) + ": the resources are not initialised (InitResources)");
        return;
    } else if (const VersionList::Entry* entry = state_->versionList->Find(assetName)) {
        expected = *entry;
        path = FileUtil::Join(state_->packageRoot, assetName);
    } else {
        fail(LoadResourceStatus::NotExist, "asset " + Quoted(assetName) + " is not in the version list");
        return;
    }

    state_->pending[assetName].push_back(std::move(request));
    auto inbox = state_->inbox;
    State* state = state_.get();
    state_->Pool(loadAgentCount_).Submit([state, inbox, assetName, path, expected, readWrite] {
        FileRead read;
        try {
            read = ReadFile(assetName, path, expected ? &*expected : nullptr);
        } catch (const std::exception& e) {
            read.status = LoadResourceStatus::AssetError;
            read.message = "asset " + Quoted(assetName) + ": " + e.what();
        }
        if (readWrite && !read.ok) {
            // A verified download that changed since: no longer used; the next resource check hashes it again
            // (and fetches it when it is wrong).
            inbox->Post({kAnyFrame, [state, assetName, expected] {
                             if (state->updater) state->updater->Forget(assetName, *expected);
                         }});
        }
        inbox->Post({kAnyFrame, [state, assetName, read = std::move(read), packaged = expected.has_value()]() mutable {
                         state->Deliver(assetName, std::move(read), packaged);
                     }});
    });
}

void ResourceComponent::UnloadAsset(const std::shared_ptr<Object>& asset) {
    if (!asset) {
        FrameworkLog::Warning("UnloadAsset: the asset is null");
        return;
    }
    for (auto it = state_->loaded.begin(); it != state_->loaded.end(); ++it) {
        if (it->second.asset != asset) continue;
        if (--it->second.count <= 0) state_->loaded.erase(it);
        return;
    }
    FrameworkLog::Warning("UnloadAsset: the resource manager does not hold this asset");
}

HasAssetResult ResourceComponent::HasAsset(const std::string& assetName) const {
    if (!VersionList::IsSafeName(assetName)) return HasAssetResult::NotExist;
    if (state_->loaded.count(assetName)) return HasAssetResult::Loaded;
    if (editorResourceMode_)
        return FileUtil::IsFile(Application::ContentFile(assetName)) ? HasAssetResult::AssetOnDisk : HasAssetResult::NotExist;
    if (Updatable()) {
        if (!state_->updater || !state_->updater->Ready()) return HasAssetResult::NotReady;
        ResourceUpdater::Refusal refusal;
        if (state_->updater->Resolve(assetName, &refusal)) return HasAssetResult::AssetOnDisk;
        return refusal.status == LoadResourceStatus::NotExist ? HasAssetResult::NotExist : HasAssetResult::NotReady;
    }
    if (resourceMode_ != ResourceMode::Package || !state_->versionList) return HasAssetResult::NotReady;
    return state_->versionList->Find(assetName) ? HasAssetResult::AssetOnDisk : HasAssetResult::NotExist;
}

int ResourceComponent::LoadingAssetCount() const { return static_cast<int>(state_->pending.size()); }

int ResourceComponent::LoadedAssetCount() const { return static_cast<int>(state_->loaded.size()); }

std::int32_t ResourceComponent::Version() const {
    if (Updatable()) return state_->updater ? state_->updater->Version() : 0;
    return state_->versionList ? state_->versionList->Patch() : 0;
}

void ResourceComponent::Update() {
    if (state_->updater) state_->updater->Update();
    for (auto& item : state_->inbox->Take()) state_->ready.push_back(std::move(item));
    const std::int32_t now = Time::FrameCount();
    std::deque<State::Ready> later;
    while (!state_->ready.empty()) {
        State::Ready item = std::move(state_->ready.front());
        state_->ready.pop_front();
        if (item.frame >= now) {
            later.push_back(std::move(item));
            continue;
        }
        try {
            item.run();
        } catch (...) {
            // What is not delivered yet waits for the next frame.
            state_->ready.insert(state_->ready.begin(), std::make_move_iterator(later.begin()),
                                 std::make_move_iterator(later.end()));
            throw;
        }
    }
    state_->ready = std::move(later);
}

void ResourceComponent::OnDestroy() {
    state_->updater.reset();
    state_->pool.reset();
    state_->ready.clear();
    state_->pending.clear();
    state_->loaded.clear();
    state_->inbox->Take();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
