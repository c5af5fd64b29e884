#include "platform/framework/resource/ResourceComponent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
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

// The length and CRC-32 a packaged or verified file must have.
struct Expected {
    std::int64_t length = 0;
    std::int32_t hashCode = 0;
};

// Closes a descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The folders a worker read files from last, kept open, so that the next file of such a folder is opened by
// its own name instead of by walking its whole path again. Each worker thread has its own (WorkerFolders);
// the handles close when the thread ends. Only checked reads use them, and a read through a handle that
// fails in any way is made again by the full path, so a folder replaced meanwhile never serves a stale file.
class FolderHandles {
public:
    FolderHandles() = default;
    FolderHandles(const FolderHandles&) = delete;
    FolderHandles& operator=(const FolderHandles&) = delete;
    ~FolderHandles() {
        for (auto& e : entries_)
            if (e.fd >= 0) ::close(e.fd);
    }

    // A handle of `folder`, opened on first use (the oldest is closed for it); -1 when it cannot be opened.
    int Get(std::string_view folder) {
        for (auto& e : entries_)
            if (e.fd >= 0 && e.folder == folder) return e.fd;
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        if (e.fd >= 0) ::close(e.fd);
        e.folder.assign(folder);
        e.fd = ::open(e.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return e.fd;
    }
    void Drop(std::string_view folder) {
        for (auto& e : entries_) {
            if (e.fd < 0 || e.folder != folder) continue;
            ::close(e.fd);
            e.fd = -1;
        }
    }

private:
    struct Entry {
        std::string folder;
        int fd = -1;
    };
    std::array<Entry, 4> entries_;
    std::size_t next_ = 0;
};

FolderHandles& WorkerFolders() {
    thread_local FolderHandles folders;
    return folders;
}

// Reads a whole file and checks it against `expected` when given. A checked file of the listed length costs one
// open and one read: the read asks for a byte more than listed, so a file that is longer shows, and one that
// comes back short of the request has ended. Anything else (a longer or shorter file, a folder, a pipe, an
// unchecked read) asks for the file's status and reads what it says. `buffer` is where the bytes go: the
// caller can allocate it on the thread that will free it.
FileRead ReadFile(const std::string& assetName, const std::string& path, const Expected* expected, Bytes buffer = {},
                  int folder = -1, const char* leaf = nullptr) {
    FileRead r;
    auto missing = [&] {
        r.status = LoadResourceStatus::NotExist;
        r.message = expected ? "asset " + Quoted(assetName) + " is in the version list but its file " + path + " is missing"
                             : "asset " + Quoted(assetName) + " does not exist (no file " + path + ")";
    };
    auto unreadable = [&] {
        r.status = LoadResourceStatus::AssetError;
        r.message = "asset " + Quoted(assetName) + ": cannot read " + path;
    };
    auto damagedLength = [&](std::int64_t length) {
        r.status = LoadResourceStatus::AssetError;
        r.message = "asset " + Quoted(assetName) + " is damaged: its length " + std::to_string(length) +
                    " differs from the version list's " + std::to_string(expected->length);
    };
    // Non-blocking, so a pipe put where a file belongs is refused instead of waited on.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    FileDescriptor file{folder >= 0 ? ::openat(folder, leaf, kFlags) : ::open(path.c_str(), kFlags)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) {
            missing();
        } else {
            unreadable();
        }
        return r;
    }
    bool whole = false;
    if (expected && expected->length > 0) {
        const auto listed = static_cast<std::size_t>(expected->length);
        buffer.resize(listed + 1);
        ssize_t n;
        do {
            n = ::read(file.fd, buffer.data(), buffer.size());
        } while (n < 0 && errno == EINTR);
        whole = n == static_cast<ssize_t>(listed);
    }
    if (!whole) {
        struct stat status {};
        if (::fstat(file.fd, &status) != 0) {
            unreadable();
            return r;
        }
        if (!S_ISREG(status.st_mode)) {
            missing();
            return r;
        }
        const auto size = static_cast<std::int64_t>(status.st_size);
        if (expected && size != expected->length) {
            damagedLength(size);
            return r;
        }
        buffer.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < buffer.size()) {
            ssize_t n = ::pread(file.fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
            if (n < 0) {
                if (errno == EINTR) continue;
                unreadable();
                return r;
            }
            if (n == 0) break;  // shorter than its status said: cut while being read
            got += static_cast<std::size_t>(n);
        }
        if (got < buffer.size()) {
            if (expected) {
                damagedLength(static_cast<std::int64_t>(got));
                return r;
            }
            buffer.resize(got);
        }
    }
    if (expected) {
        buffer.resize(static_cast<std::size_t>(expected->length));
        std::int32_t hash = VersionList::HashCode(buffer);
        if (hash != expected->hashCode) {
            r.status = LoadResourceStatus::AssetError;
            r.message = "asset " + Quoted(assetName) + " is damaged: its hash code " + HashText(hash) +
                        " differs from the version list's " + HashText(expected->hashCode);
            return r;
        }
    }
    r.ok = true;
    r.bytes = std::move(buffer);
    return r;
}

// A worker's read: a checked one opens the file through its folder's handle, and reads it again by its full path
// when that fails.
FileRead ReadOnWorker(const std::string& assetName, const std::string& path, const Expected* expected, Bytes buffer) {
    const std::size_t slash = path.rfind('/');
    if (!expected || slash == std::string::npos || slash == 0) return ReadFile(assetName, path, expected, std::move(buffer));
    FolderHandles& folders = WorkerFolders();
    const std::string_view folder(path.data(), slash);
    const int handle = folders.Get(folder);
    if (handle < 0) return ReadFile(assetName, path, expected, std::move(buffer));
    FileRead r = ReadFile(assetName, path, expected, std::move(buffer), handle, path.c_str() + slash + 1);
    if (r.ok) return r;
    folders.Drop(folder);
    return ReadFile(assetName, path, expected);
}

Expected ExpectedOf(const VersionList::Entry& entry) { return {entry.Length, entry.HashCode}; }

}  // namespace

struct ResourceComponent::State {
    struct Request {
        std::shared_ptr<const LoadAssetCallbacks> callbacks;
        Any userData;
        Clock::time_point start;
        std::int32_t frame = 0;
    };
    struct Loaded {
        std::shared_ptr<Object> asset;
        int count = 0;
    };
    // A worker's read of a pending name. Its pending entry owns it; the worker reads it through a plain pointer
    // (the pool is joined before pending entries go) and hands it back through the inbox.
    struct ReadJob {
        // The pending entry's key.
        const std::string* assetName = nullptr;
        std::string path;
        std::optional<Expected> expected;
        // From the read-write root: a copy that fails its check is no longer used.
        bool readWrite = false;
        FileRead read;
        // The inbox's list of finished reads.
        ReadJob* next = nullptr;
    };
    // The requests waiting for a name, and its read.
    struct Pending {
        std::unique_ptr<ReadJob> job;
        std::vector<Request> requests;
    };
    // How the load of a name ended, shared by the callbacks of its requests.
    struct Outcome {
        std::string assetName;
        std::shared_ptr<Object> asset;
        LoadResourceStatus status = LoadResourceStatus::NotExist;
        std::string message;
    };
    // Work for the main thread, run in Update of a frame after `frame`: a finished read to parse (`read`), the
    // callback of one request (`outcome` and `request`), or any other work (`run`).
    struct Ready {
        std::int32_t frame = 0;
        std::function<void()> run;
        ReadJob* read = nullptr;
        std::shared_ptr<const Outcome> outcome;
        Request request;
    };
    // Filled by the workers, emptied by Update: finished reads on a list without a lock (a worker pushes one,
    // Update takes them all), other work under a lock.
    struct Inbox {
        std::atomic<ReadJob*> reads = nullptr;
        std::mutex mutex;
        std::vector<Ready> items;

        void PostRead(ReadJob* job) {
            job->next = reads.load(std::memory_order_relaxed);
            while (!reads.compare_exchange_weak(job->next, job, std::memory_order_release, std::memory_order_relaxed)) {
            }
        }
        // The finished reads in the order they were posted.
        ReadJob* TakeReads() {
            ReadJob* newest = reads.exchange(nullptr, std::memory_order_acquire);
            ReadJob* oldest = nullptr;
            while (newest) {
                ReadJob* next = newest->next;
                newest->next = oldest;
                oldest = newest;
                newest = next;
            }
            return oldest;
        }
        void Post(Ready item) {
            std::lock_guard lock(mutex);
            items.push_back(std::move(item));
        }
        // Swaps the posted items with `into`, which the caller has emptied (its capacity is reused).
        void Take(std::vector<Ready>& into) {
            std::lock_guard lock(mutex);
            items.swap(into);
        }
    };

    ~State() {
        // The workers end before what they point to: the inbox and the pending reads.
        pool.reset();
    }

    Inbox inbox;
    std::vector<Ready> taken;
    std::unique_ptr<LoadAgentPool> pool;
    std::deque<Ready> ready;
    std::unordered_map<std::string, Pending> pending;
    std::unordered_map<std::string, Loaded> loaded;
    // The names each held asset is cached under (one, unless a loader hands out one object for several).
    std::unordered_multimap<const Object*, std::string> loadedNames;
    bool destroyed = false;  // everything held was let go; managers torn down later may still hand assets back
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
        Expected expected = ExpectedOf(*entry);
        FileRead read = ReadFile(assetName, FileUtil::Join(packageRoot, assetName), &expected);
        if (!read.ok) throw ContentError(read.message);
        return std::move(read.bytes);
    }

    // A file that a template loaded in an updatable mode references, from the copy in force.
    Bytes ReadUpdatable(const std::string& assetName) const {
        ResourceUpdater::Refusal refusal;
        std::optional<ResourceUpdater::Source> source = updater->Resolve(assetName, &refusal);
        if (!source) throw ContentError(refusal.message);
        Expected expected = ExpectedOf(source->expected);
        FileRead read = ReadFile(assetName, source->path, &expected);
        if (!read.ok) throw ContentError(read.message);
        return std::move(read.bytes);
    }

    void Hold(const std::string& assetName, const std::shared_ptr<Object>& asset, int count) {
        auto [it, added] = loaded.try_emplace(assetName, Loaded{asset, count});
        if (!added) {
            Forget(it);
            it->second = Loaded{asset, count};
        }
        loadedNames.emplace(asset.get(), assetName);
    }

    void Forget(std::unordered_map<std::string, Loaded>::iterator it) {
        auto [first, last] = loadedNames.equal_range(it->second.asset.get());
        for (auto n = first; n != last; ++n) {
            if (n->second != it->first) continue;
            loadedNames.erase(n);
            break;
        }
    }

    // Runs one item of `ready`.
    void Run(Ready& item) {
        if (item.read) {
            Deliver(item.read);
        } else if (item.outcome) {
            Report(*item.outcome, item.request);
        } else if (item.run) {
            item.run();
        }
    }

    static void Report(const Outcome& outcome, const Request& request) {
        const LoadAssetCallbacks* callbacks = request.callbacks.get();
        if (outcome.asset) {
            if (!callbacks || !callbacks->LoadAssetSuccess) return;
            std::chrono::duration<float> d = Clock::now() - request.start;
            callbacks->LoadAssetSuccess(outcome.assetName, outcome.asset, d.count(), request.userData);
        } else if (callbacks && callbacks->LoadAssetFailure) {
            callbacks->LoadAssetFailure(outcome.assetName, outcome.status, outcome.message, request.userData);
        } else {
            FrameworkLog::Warning(outcome.message);
        }
    }

    // A worker's read of a pending name: parses it and schedules the callbacks of every waiting request.
    void Deliver(ReadJob* finished) {
        auto node = pending.extract(*finished->assetName);
        if (node.empty()) return;
        std::string assetName = std::move(node.key());
        Pending entry = std::move(node.mapped());
        ReadJob& job = *entry.job;
        FileRead& read = job.read;
        if (job.readWrite && !read.ok && updater) {
            // A verified download that changed since: no longer used; the next resource check hashes it again
            // (and fetches it when it is wrong).
            updater->Forget(assetName, VersionList::Entry{{}, job.expected->length, job.expected->hashCode, 0, 0});
        }
        std::shared_ptr<Object> asset;
        if (read.ok) {
            try {
                std::optional<ObjectTemplate::ScopedAssetReader> packagedAssets;
                if (job.expected) packagedAssets.emplace([this](const std::string& name) { return ReadPackaged(name); });
                asset = AssetLoaderRegistry::Load(assetName, std::move(read.bytes));
                if (!asset) read.message = "asset " + Quoted(assetName) + ": its loader gave no asset";
            } catch (const std::exception& e) {
                read.message = e.what();
                if (read.message.find(assetName) == std::string::npos)
                    read.message = "asset " + Quoted(assetName) + ": " + read.message;
            }
            read.status = LoadResourceStatus::AssetError;
        }
        std::vector<Request>& requests = entry.requests;
        if (asset) Hold(assetName, asset, static_cast<int>(requests.size()));
        auto outcome =
            std::make_shared<const Outcome>(Outcome{std::move(assetName), std::move(asset), read.status, std::move(read.message)});
        // In request order, ahead of what is queued, each in a frame after its request.
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            Ready item;
            item.frame = it->frame;
            item.outcome = outcome;
            item.request = std::move(*it);
            ready.push_front(std::move(item));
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
    State::Inbox* inbox = &state_->inbox;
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
    LoadAsset(assetName, std::make_shared<const LoadAssetCallbacks>(callbacks), Any());
}

void ResourceComponent::LoadAsset(const std::string& assetName, LoadAssetSuccessCallback success,
                                  LoadAssetFailureCallback failure, const Any& userData) {
    LoadAsset(assetName, std::make_shared<const LoadAssetCallbacks>(std::move(success), std::move(failure)), userData);
}

void ResourceComponent::LoadAsset(const std::string& assetName, const LoadAssetCallbacks& callbacks,
                                  const Any& userData) {
    LoadAsset(assetName, std::make_shared<const LoadAssetCallbacks>(callbacks), userData);
}

void ResourceComponent::LoadAsset(const std::string& assetName, std::shared_ptr<const LoadAssetCallbacks> callbacks,
                                  const Any& userData) {
    State::Request request{std::move(callbacks), userData, Clock::now(), Time::FrameCount()};
    auto report = [&](std::shared_ptr<Object> asset, LoadResourceStatus status, std::string message) {
        State::Ready item;
        item.frame = request.frame;
        item.outcome = std::make_shared<const State::Outcome>(
            State::Outcome{assetName, std::move(asset), status, std::move(message)});
        item.request = std::move(request);
        state_->ready.push_back(std::move(item));
    };
    auto fail = [&](LoadResourceStatus status, std::string message) { report(nullptr, status, std::move(message)); };
    if (!VersionList::IsSafeName(assetName)) {
        fail(LoadResourceStatus::NotExist, "cannot load asset " + Quoted(assetName) +
                                               ": an asset name is relative, \"/\" separated, without \".\" or \"..\" "
                                               "segments, backslashes or control characters");
        return;
    }
    if (auto it = state_->loaded.find(assetName); it != state_->loaded.end()) {
        ++it->second.count;
        report(it->second.asset, LoadResourceStatus::NotExist, {});
        return;
    }
    if (auto it = state_->pending.find(assetName); it != state_->pending.end()) {
        it->second.requests.push_back(std::move(request));
        return;
    }

    auto job = std::make_unique<State::ReadJob>();
    std::string& path = job->path;
    std::optional<Expected>& expected = job->expected;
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
        expected = ExpectedOf(source->expected);
        job->readWrite = source->readWrite;
    } else if (resourceMode_ != ResourceMode::Package) {
        fail(LoadResourceStatus::NotReady, std::string("cannot load asset ") + Quoted(assetName) + ": resource mode " +
                                               ModeName(resourceMode_) + " is not a mode");
        return;
    } else if (!state_->versionList) {
        fail(LoadResourceStatus::NotReady,
             "cannot load asset " + Quoted(assetName) + ": the resources are not initialised (InitResources)");
        return;
    } else if (const VersionList::Entry* entry = state_->versionList->Find(assetName)) {
        expected = ExpectedOf(*entry);
        path = FileUtil::Join(state_->packageRoot, assetName);
    } else {
        fail(LoadResourceStatus::NotExist, "asset " + Quoted(assetName) + " is not in the version list");
        return;
    }

    // The buffer comes from this thread, which frees it once the asset is dropped: memory stays with the thread
    // that uses it again.
    if (expected) job->read.bytes.reserve(static_cast<std::size_t>(expected->length) + 1);
    State::ReadJob* read = job.get();
    auto [it, added] = state_->pending.try_emplace(assetName);
    it->second.job = std::move(job);
    it->second.requests.push_back(std::move(request));
    read->assetName = &it->first;
    // Two plain pointers: the task is stored without an allocation of its own.
    state_->Pool(loadAgentCount_).Submit([read, inbox = &state_->inbox] {
        try {
            read->read = ReadOnWorker(*read->assetName, read->path, read->expected ? &*read->expected : nullptr,
                                      std::move(read->read.bytes));
        } catch (const std::exception& e) {
            read->read.ok = false;
            read->read.status = LoadResourceStatus::AssetError;
            read->read.message = "asset " + Quoted(*read->assetName) + ": " + e.what();
        }
        inbox->PostRead(read);
    });
}

void ResourceComponent::UnloadAsset(const std::shared_ptr<Object>& asset) {
    if (!asset) {
        FrameworkLog::Warning("UnloadAsset: the asset is null");
        return;
    }
    // The first of its names, as names go, when one object is held under several.
    if (state_->destroyed) return;
    auto [first, last] = state_->loadedNames.equal_range(asset.get());
    const std::string* name = nullptr;
    for (auto n = first; n != last; ++n)
        if (!name || n->second < *name) name = &n->second;
    if (!name) {
        FrameworkLog::Warning("UnloadAsset: the resource manager does not hold this asset");
        return;
    }
    auto it = state_->loaded.find(*name);
    if (--it->second.count > 0) return;
    state_->Forget(it);
    state_->loaded.erase(it);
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
    state_->taken.clear();
    state_->inbox.Take(state_->taken);
    for (auto& item : state_->taken) state_->ready.push_back(std::move(item));
    state_->taken.clear();
    for (State::ReadJob* read = state_->inbox.TakeReads(); read; read = read->next) {
        State::Ready item;
        item.frame = kAnyFrame;
        item.read = read;
        state_->ready.push_back(std::move(item));
    }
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
            state_->Run(item);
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
    // The finished reads first: the list runs through the pending entries' reads.
    state_->inbox.TakeReads();
    state_->taken.clear();
    state_->inbox.Take(state_->taken);
    state_->taken.clear();
    state_->ready.clear();
    state_->pending.clear();
    state_->loaded.clear();
    state_->loadedNames.clear();
    state_->destroyed = true;
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
