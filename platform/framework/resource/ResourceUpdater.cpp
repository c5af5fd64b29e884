/*
 * Brings a resource folder up to date with a version list: it reads the local state, installs a
 * newer list, checks the files against it, then downloads, inflates and records those that differ.
 * File work of these steps runs as pool jobs that touch no member; they post a closure to the
 * inbox, and Update() runs it. Download results arrive as events and are matched by serial id.
 * UpdateResources() needs an earlier CheckResources(), and a new version list discards the result
 * of the last check. List update, check and resource update exclude each other through Busy().
 */
#include "platform/framework/resource/ResourceUpdater.h"

#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/core/FileUtil.h"
#include "platform/engine/Time.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"
#include "platform/framework/resource/LoadAgentPool.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceUpdateAllCompleteEventArgs.h"
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"

namespace vornel::fw {

namespace fs = std::filesystem;

namespace {

// Runs before the request frames of any item: a worker's result is handled as soon as it arrives.
constexpr std::int32_t kAnyFrame = std::numeric_limits<std::int32_t>::min();

// Room kept free beyond what an update writes: a twentieth of it plus 4 MiB.
std::int64_t SpaceMargin(std::int64_t need) { return need / 20 + 4 * 1024 * 1024; }

// Goes through u8string because a path made from a plain std::string is read in the platform's
// narrow encoding, which on Windows need not be UTF-8.
fs::path ToPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// A missing or unreadable file gives nullopt instead of an exception, so callers can treat it as
// "no partial file yet".
std::optional<std::int64_t> FileSize(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(ToPath(path), ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

// Free bytes of the file system that holds the folder, or its nearest existing parent.
std::optional<std::int64_t> FreeSpaceOf(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(ToPath(folder), ec);
    if (ec) return std::nullopt;
    // The folder may not have been created yet, and fs::space fails on a missing path. With only
    // /data existing, /data/game/res is answered by asking /data.
    while (!p.empty() && !fs::exists(p, ec)) {
        // The parent of a root is the root itself, so without this break a root that does not
        // exist would loop forever.
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    fs::space_info info = fs::space(p, ec);
    if (ec) return std::nullopt;
    // Uses available rather than free, which can include blocks that an unprivileged process may
    // not use.
    return static_cast<std::int64_t>(info.available);
}

// Rounds up to whole MiB: 1 byte shows as 1 MiB, and 1048577 bytes as 2 MiB.
std::string Mib(std::int64_t bytes) {
    return std::to_string(bytes) + " bytes (" + std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MiB)";
}

// A failed download whose partial file is already as long as the whole: its bytes are wrong, so a resume
// would only fail again.
void DropCompletePartial(const std::string& stagedPath, std::int64_t zipLength) {
    std::string partial = stagedPath + DownloadComponent::kTempSuffix;
    // With a zipLength of 1000, a partial file of 1000 bytes or more is deleted, while one of 999
    // stays for the next attempt to resume.
    if (auto size = FileSize(partial); size && *size >= zipLength) FileUtil::DeleteFile(partial);
}

}  // namespace

// The one object that pool jobs and Update() share. Jobs hold it by shared_ptr, so it lives as
// long as a job that may still post to it.
struct ResourceUpdater::Inbox {
    std::mutex mutex;
    std::vector<Work> items;

    void Post(Work item) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
    }
    std::vector<Work> Take() {
        std::lock_guard lock(mutex);
        // Swaps the list out under the lock, so the closures run later without the mutex and a job
        // can post while they run.
        return std::exchange(items, {});
    }
};

// One file of the batch. Events and closures refer to it by its index in Batch::items, which does
// not change size once the batch has started.
struct ResourceUpdater::Item {
    // Normally Waiting, Downloading, Inflating, Done. A file already staged skips Downloading, and
    // a failed attempt goes back to Waiting until its retries are used up, then to Failed.
    enum class Phase { Waiting, Downloading, Inflating, Done, Failed };

    VersionList::Entry entry;
    std::string uri;
    std::string stagedPath;
    std::string targetPath;
    // Retries begun so far, 0 during the first attempt.
    std::int32_t retry = 0;
    std::int32_t serialId = 0;
    Phase phase = Phase::Waiting;
};

// The state of one UpdateResources() run. Each item is either queued, in flight or finished, and
// the run ends when finished equals the number of items.
struct ResourceUpdater::Batch {
    Settings settings;
    std::vector<Item> items;
    // Indexes into items that wait for a free slot. New files join at the back, retries at the
    // front.
    std::deque<std::size_t> queue;
    // Running downloads by serial id. An entry is removed as soon as its download ends, so a
    // repeated event for the same id finds nothing.
    std::map<std::int32_t, std::size_t> bySerial;
    std::int32_t agents = 1;
    // Counts items that are downloading or inflating, so a slot is freed only when the file is in
    // place or the attempt has failed.
    std::int32_t inFlight = 0;
    // Counts both Done and Failed items; failed below is the part of it that went wrong.
    std::int32_t finished = 0;
    std::int32_t failed = 0;
    UpdateComplete onComplete;
};

// A version list on its way. It exists from UpdateVersionList() until the result is reported, and
// its existence alone makes Busy() true.
struct ResourceUpdater::ListDownload {
    Settings settings;
    std::string uri;
    std::string stagedPath;
    std::int32_t serialId = 0;
    std::int32_t length = 0;
    std::int32_t hashCode = 0;
    std::int32_t zipLength = 0;
    std::int32_t zipHashCode = 0;
    // Set once the download is over and a pool job owns the rest, which tells Abandon() to leave
    // the list alone.
    bool inflating = false;
    VersionListSuccess onSuccess;
    VersionListFailure onFailure;
};

ResourceUpdater::ResourceUpdater(Object& owner) : owner_(owner), inbox_(std::make_shared<Inbox>()) {}

ResourceUpdater::~ResourceUpdater() {
    // Running work finishes (a file is put in place whole or not at all); queued work is dropped. Downloads in
    // the download manager go on: what they finish is staged for the next update.
    pool_.reset();
    // The handlers capture this, so they have to be removed before the object goes away.
    Unsubscribe();
}

LoadAgentPool& ResourceUpdater::Pool() {
    // One agent: record appends, record rewrites and list writes never overlap.
    if (!pool_) pool_ = std::make_unique<LoadAgentPool>(1);
    return *pool_;
}

// Stamps the work with the current frame. Update() runs only work from earlier frames, so a
// callback passed here is not called from inside the call that queued it.
void ResourceUpdater::Later(std::function<void()> run) { work_.push_back({Time::FrameCount(), std::move(run)}); }

// Runs the waiting work, in a fixed order: give up on steps whose components are gone, collect the
// results of pool jobs, then run what is due.
void ResourceUpdater::Update() {
    if ((list_ || batch_) && (!downloads_.Lock() || !events_.Lock())) Abandon();
    for (auto& item : inbox_->Take()) work_.push_back(std::move(item));
    const std::int32_t now = Time::FrameCount();
    std::deque<Work> later;
    while (!work_.empty()) {
        Work item = std::move(work_.front());
        work_.pop_front();
        // Work queued in frame 10 is put aside while the count is 10 and runs at 11; kAnyFrame
        // lies below every count, so it runs at once. Work that a closure queues through Later()
        // is put aside too, which lets the loop end.
        if (item.frame >= now) {
            later.push_back(std::move(item));
            continue;
        }
        try {
            item.run();
        } catch (...) {
            // A throwing closure is dropped and not run again. The items put aside go back in
            // front of those not yet reached, so none is lost and the order holds.
            work_.insert(work_.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
            throw;
        }
    }
    work_ = std::move(later);
}

// Turns false as soon as a batch ends, one frame or more before its completion event is fired.
bool ResourceUpdater::Busy() const { return list_ || batch_ || checking_; }

// Includes the items in flight. With 10 files, 3 of them finished and 2 in flight, this gives 7
// and UpdatingCount() gives 2.
std::int32_t ResourceUpdater::UpdateWaitingCount() const {
    return batch_ ? static_cast<std::int32_t>(batch_->items.size()) - batch_->finished : 0;
}

std::int32_t ResourceUpdater::UpdatingCount() const { return batch_ ? batch_->inFlight : 0; }

// Gives 0 until a version list is in use, since there is no current list to ask before that.
std::int32_t ResourceUpdater::Version() const { return Ready() ? local_.Current()->Patch() : 0; }

void ResourceUpdater::Fail(const std::string& error) {
    lastError_ = error;
    FrameworkLog::Error(error);
}

void ResourceUpdater::Fire(const std::shared_ptr<GameEventArgs>& e) {
    if (auto events = events_.Lock()) {
        events->Fire(owner_.shared_from_this(), e);
    } else {
        // With no event component to take the arguments over, they go straight back to the pool.
        ReferencePool::Release(e);
    }
}

// Ties the handlers to one event component. It may be called before every step: a repeat with the
// same component changes nothing, and a different one first loses the old handlers.
bool ResourceUpdater::Subscribe(EventComponent& events) {
    // Without this check a second call would register the handlers twice, and each event would be
    // handled twice.
    if (events_.Lock().get() == &events && !subscriptions_.empty()) return true;
    Unsubscribe();
    events_ = std::static_pointer_cast<EventComponent>(events.shared_from_this());
    auto add = [&](int id, EventHandler handler) {
        subscriptions_.emplace_back(id, events.Subscribe(id, std::move(handler)));
    };
    // list_ and bySerial hold ids given out by the manager in downloads_. An event from another
    // sender could carry an equal number, so the sender is compared as well.
    auto fromOurManager = [this](const std::shared_ptr<Object>& sender) {
        auto downloads = downloads_.Lock();
        return downloads && sender.get() == downloads.get();
    };
    add(DownloadUpdateEventArgs::EventId(),
        [this, fromOurManager](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
            if (!fromOurManager(sender)) return;
            auto& args = static_cast<DownloadUpdateEventArgs&>(*e);
            OnDownloadUpdate(args.SerialId, args.CurrentLength);
        });
    add(DownloadSuccessEventArgs::EventId(),
        [this, fromOurManager](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
            if (!fromOurManager(sender)) return;
            OnDownloadSuccess(static_cast<DownloadSuccessEventArgs&>(*e).SerialId);
        });
    add(DownloadFailureEventArgs::EventId(),
        [this, fromOurManager](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
            if (!fromOurManager(sender)) return;
            auto& args = static_cast<DownloadFailureEventArgs&>(*e);
            OnDownloadFailure(args.SerialId, args.ErrorMessage);
        });
    add(ResourceUpdateAllCompleteEventArgs::EventId(),
        [this](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
            // Fire() names the owner as sender, so a completion event of another updater does not
            // pop a callback here.
            if (sender.get() != &owner_) return;
            OnAllComplete(static_cast<ResourceUpdateAllCompleteEventArgs&>(*e).Result);
        });
    return true;
}

void ResourceUpdater::Unsubscribe() {
    if (auto events = events_.Lock()) {
        for (const auto& [id, identity] : subscriptions_) events->Unsubscribe(id, identity);
    }
    subscriptions_.clear();
    // Clearing both the list and the reference makes the next Subscribe() start afresh.
    events_ = nullptr;
}

// ---- local state ----

void ResourceUpdater::Init(const Settings& settings, InitCallback done) {
    auto inbox = inbox_;
    // Taken at the call, not when the job ends, so even a very quick job cannot have done called
    // in the same frame.
    std::int32_t frame = Time::FrameCount();
    Pool().Submit([this, inbox, frame, settings, done = std::move(done)]() mutable {
        ResourceCheck::Local local = ResourceCheck::ReadLocal(settings.readOnlyRoot, settings.readWriteRoot);
        inbox->Post({frame, [this, local = std::move(local), settings, done = std::move(done)]() mutable {
                         std::string error;
                         if (!local.readWriteError.empty()) {
                             FrameworkLog::Warning(local.readWriteError +
                                                   " (the downloaded list is not used; update the version list)");
                         }
                         if (!local.packagedError.empty()) {
                             FrameworkLog::Warning(local.packagedError + " (packaged files are not used)");
                         }
                         // Errors in single lists are only warnings as long as one usable list
                         // remains. If none does, the downloaded list's error is reported before
                         // the packaged one's, and the members keep their earlier values.
                         if (!local.Current()) {
                             error = local.readWriteError.empty() && local.packagedError.empty()
                                         ? "no version list: neither " +
                                               FileUtil::Join(settings.readWriteRoot, VersionList::kFileName) +
                                               " nor " + FileUtil::Join(settings.readOnlyRoot, VersionList::kFileName) +
                                               " exists"
                                         : (local.readWriteError.empty() ? local.packagedError : local.readWriteError);
                         } else {
                             // Copied before the next line moves local away.
                             verified_ = local.record;
                             local_ = std::move(local);
                             readOnlyRoot_ = settings.readOnlyRoot;
                             readWriteRoot_ = settings.readWriteRoot;
                             ready_ = true;
                         }
                         // An empty string means success.
                         if (done) done(error);
                     }});
    });
}

// Reads the folder on the calling thread and uses no member, so it works before Init(). Only the
// patch number is compared. A damaged downloaded list gives NeedUpdate even if the packaged list
// has the wanted number.
CheckVersionListResult ResourceUpdater::CheckVersionList(const Settings& settings,
                                                         std::int32_t latestInternalResourceVersion) const {
    ResourceCheck::Local local = ResourceCheck::ReadLocal(settings.readOnlyRoot, settings.readWriteRoot);
    if (!local.readWriteError.empty()) {
        FrameworkLog::Warning(local.readWriteError + " (the version list must be downloaded again)");
        return CheckVersionListResult::NeedUpdate;
    }
    const VersionList* list = local.Current();
    return list && list->Patch() == latestInternalResourceVersion ? CheckVersionListResult::Updated
                                                                  : CheckVersionListResult::NeedUpdate;
}

// Finds the file to load for an asset by comparing records in memory, first the verified download,
// then the packaged copy. A copy counts only if its length and hash code both equal those of the
// current list. On refusal the reason goes to refusal, which may be null.
std::optional<ResourceUpdater::Source> ResourceUpdater::Resolve(const std::string& assetName, Refusal* refusal) const {
    auto refuse = [&](LoadResourceStatus status, std::string message) -> std::optional<Source> {
        if (refusal) *refusal = {status, std::move(message)};
        return std::nullopt;
    };
    if (!Ready())
        return refuse(LoadResourceStatus::NotReady, "cannot load asset '" + assetName +
                                                        "': the resources are not initialised (InitResources or "
                                                        "CheckResources)");
    const VersionList::Entry* entry = local_.Current()->Find(assetName);
    if (!entry) return refuse(LoadResourceStatus::NotExist, "asset '" + assetName + "' is not in the version list");
    // A record left from an older list does not match: if the list names length 120 and hash 7 but
    // the record has 120 and 5, the search moves on to the packaged copy.
    if (auto it = verified_.find(assetName);
        it != verified_.end() && it->second.Length == entry->Length && it->second.HashCode == entry->HashCode) {
        // The last value is true for the read-write folder and false for the packaged one.
        return Source{FileUtil::Join(readWriteRoot_, assetName), *entry, true};
    }
    if (local_.packaged) {
        const VersionList::Entry* p = local_.packaged->Find(assetName);
        if (p && p->Length == entry->Length && p->HashCode == entry->HashCode)
            return Source{FileUtil::Join(readOnlyRoot_, assetName), *entry, false};
    }
    return refuse(LoadResourceStatus::NotReady,
                  "asset '" + assetName +
                      "' is not updated yet: neither a verified download nor the packaged "
                      "copy matches the version list (UpdateResources)");
}

// Withdraws a verified record, so that Resolve() no longer offers the download, and hands the name
// to the next CheckResources() as a suspect.
void ResourceUpdater::Forget(const std::string& assetName, const VersionList::Entry& expected) {
    auto it = verified_.find(assetName);
    // If the file was replaced since the caller resolved it, the record no longer equals expected
    // and the newer file keeps its record.
    if (it == verified_.end() || it->second.Length != expected.Length || it->second.HashCode != expected.HashCode)
        return;
    verified_.erase(it);
    suspects_.insert(assetName);
}

// ---- version list ----

void ResourceUpdater::UpdateVersionList(const Settings& settings, std::int32_t versionListLength,
                                        std::int32_t versionListHashCode, std::int32_t versionListZipLength,
                                        std::int32_t versionListZipHashCode, VersionListSuccess onSuccess,
                                        VersionListFailure onFailure) {
    // Throws only for a call made while busy. Every failure found below is reported through
    // onFailure in a later frame.
    if (Busy()) throw FrameworkException("UpdateVersionList: an update step is already running.");
    lastError_.clear();
    const std::string remote = PatchLayout::VersionListFileName(versionListHashCode);
    const std::string uri = settings.prefixUri.empty() ? std::string() : PatchLayout::Uri(settings.prefixUri, remote);
    auto fail = [&](const std::string& error) {
        Fail("cannot update the version list: " + error);
        // The error is copied into the closure because another step may clear lastError_ before
        // the closure runs.
        Later([uri, error = lastError_, onFailure] {
            if (onFailure) onFailure(uri, error);
        });
    };
    // Checked before anything is fetched, because the inflated length later sets how much the list
    // may inflate to in memory.
    if (versionListLength <= 0 || versionListLength > kMaxVersionListLength || versionListZipLength <= 0) {
        fail("its length " + std::to_string(versionListLength) + " or compressed length " +
             std::to_string(versionListZipLength) + " is not a usable size (1 to " +
             std::to_string(kMaxVersionListLength) + " bytes)");
        return;
    }
    if (settings.prefixUri.empty()) {
        fail("no update prefix address is set (UpdatePrefixUri)");
        return;
    }
    auto events = ComponentRegistry::Get<EventComponent>();
    auto downloads = ComponentRegistry::Get<DownloadComponent>();
    if (!events || !downloads) {
        fail(!events ? "there is no event component" : "there is no download manager");
        return;
    }
    downloads_ = downloads;
    // Subscribed before the download is added, so that its events find the handlers in place.
    Subscribe(*events);
    auto list = std::make_unique<ListDownload>();
    list->settings = settings;
    list->uri = uri;
    list->stagedPath = FileUtil::Join(settings.readWriteRoot, ResourceCheck::StagingName(remote));
    list->length = versionListLength;
    list->hashCode = versionListHashCode;
    list->zipLength = versionListZipLength;
    list->zipHashCode = versionListZipHashCode;
    list->onSuccess = std::move(onSuccess);
    list->onFailure = std::move(onFailure);
    // A staged list of an earlier run is fetched again; only its partial form is resumed.
    FileUtil::DeleteFile(list->stagedPath);
    list->serialId =
        downloads->AddDownload(list->stagedPath, uri, DownloadCheck(versionListZipLength, versionListZipHashCode));
    // Set last, so an exception on the way here leaves the updater not busy.
    list_ = std::move(list);
}

// Verifies the compressed bytes, inflates them, verifies the result, parses it and only then
// writes it. The list on disk is therefore not touched by a download that fails one of these
// checks.
void ResourceUpdater::ListDownloaded() {
    auto inbox = inbox_;
    list_->inflating = true;
    const ListDownload& l = *list_;
    // The job gets copies of the fields it needs, because list_ belongs to the code that Update()
    // runs.
    Pool().Submit([this, inbox, staged = l.stagedPath, root = l.settings.readWriteRoot, uri = l.uri, length = l.length,
                   hash = l.hashCode, zipLength = l.zipLength, zipHash = l.zipHashCode] {
        std::string error;
        std::optional<VersionList> list;
        std::string target = FileUtil::Join(root, VersionList::kFileName);
        try {
            auto zip = FileUtil::ReadAllBytes(staged);
            std::optional<Bytes> bytes;
            if (!zip) {
                error = "cannot read the downloaded " + staged;
            } else if (static_cast<std::int64_t>(zip->size()) != zipLength || VersionList::HashCode(*zip) != zipHash) {
                error = "the downloaded compressed list does not have the expected length " +
                        std::to_string(zipLength) + " and hash code " + PatchLayout::HashText(zipHash);
            } else if (!(bytes = PatchLayout::Inflate(*zip, length, &error))) {
                error = "the compressed list does not inflate: " + error;
            } else if (VersionList::HashCode(*bytes) != hash) {
                error = "the inflated list's hash code " + PatchLayout::HashText(VersionList::HashCode(*bytes)) +
                        " differs from the expected " + PatchLayout::HashText(hash);
            } else {
                // Parsed before it is written: a list that makes the parser throw goes to the
                // catch below and leaves the file on disk as it was.
                list = VersionList::Parse(*bytes, uri);
                // A list that could not be written is dropped, so success is reported only for one
                // that was also stored.
                if (!FileUtil::WriteAllBytes(target, *bytes, &error)) list.reset();
            }
        } catch (const std::exception& e) {
            error = e.what();
            list.reset();
        }
        FileUtil::DeleteFile(staged);
        inbox->Post({kAnyFrame, [this, list = std::move(list), error, target]() mutable {
                         // Moved out before the callbacks run, so Busy() is already false and they
                         // may start the next step directly.
                         auto done = std::move(list_);
                         if (!done) return;
                         if (!list) {
                             Fail("cannot update the version list from " + done->uri + ": " + error);
                             if (done->onFailure) done->onFailure(done->uri, lastError_);
                             return;
                         }
                         // verified_ stays as it is. Resolve() compares it with the new list, so
                         // files that the new list changes are refused until they are updated.
                         local_.readWrite = std::move(list);
                         local_.readWriteError.clear();
                         // The files must be checked against the new list before they are updated.
                         pending_.reset();
                         checkError_.clear();
                         if (done->onSuccess) done->onSuccess(target, done->uri);
                     }});
    });
}

// ---- resource check ----

void ResourceUpdater::CheckResources(const Settings& settings, CheckComplete onComplete) {
    // Sorts out which files differ from the current list. The result stays in pending_ for
    // UpdateResources(), and onComplete gets the counts and sizes.
    if (Busy()) throw FrameworkException("CheckResources: an update step is already running.");
    lastError_.clear();
    checking_ = true;
    auto inbox = inbox_;
    std::int32_t frame = Time::FrameCount();
    // The job works on a copy of the suspects, since Forget() may add names to the member while it
    // runs.
    Pool().Submit([this, inbox, frame, settings, suspects = suspects_, onComplete = std::move(onComplete)]() mutable {
        ResourceCheck::Result result = ResourceCheck::Run(settings.readOnlyRoot, settings.readWriteRoot, suspects);
        inbox->Post({frame, [this, result = std::move(result), settings, suspects = std::move(suspects),
                             onComplete = std::move(onComplete)]() mutable {
                         // Cleared before onComplete is called, so that callback may call
                         // UpdateResources() itself.
                         checking_ = false;
                         for (const std::string& warning : result.warnings) FrameworkLog::Warning(warning);
                         if (!result.ok) {
                             checkError_ = result.error;
                             // Drops the findings of an earlier check. With checkError_ set,
                             // UpdateResources() then reports a failure instead of throwing.
                             pending_.reset();
                             Fail("cannot check the resources: " + result.error);
                             // Reported as needing an update, which then fails with this error: a failed check
                             // never passes for an up-to-date folder.
                             if (onComplete) onComplete(true, 0, 0, 0, 0);
                             return;
                         }
                         checkError_.clear();
                         // Removes only the names this check was given; a further name added
                         // meanwhile waits for the next check.
                         for (const std::string& name : suspects) suspects_.erase(name);
                         // List, records and roots are replaced together in one closure, so
                         // Resolve() does not see a mix of old and new state.
                         local_ = std::move(result.local);
                         verified_ = std::move(result.verified);
                         readOnlyRoot_ = settings.readOnlyRoot;
                         readWriteRoot_ = settings.readWriteRoot;
                         ready_ = true;
                         // An empty list here means everything is up to date, which differs from
                         // pending_ holding no value: that means no check has been made.
                         pending_ = std::move(result.updates);
                         if (onComplete)
                             onComplete(!pending_->empty(), result.removedCount,
                                        static_cast<std::int32_t>(pending_->size()), result.updateTotalLength,
                                        result.updateTotalZipLength);
                     }});
    });
}

// ---- resource update ----

void ResourceUpdater::UpdateResources(const Settings& settings, UpdateComplete onComplete) {
    // Calling out of order throws, while a failed check, missing component or full disk is
    // reported as a false result through Complete().
    if (Busy()) throw FrameworkException("UpdateResources: an update step is already running.");
    if (!pending_ && checkError_.empty())
        throw FrameworkException("UpdateResources: check the resources first (CheckResources).");
    lastError_.clear();
    if (!checkError_.empty()) {
        Fail("cannot update the resources: the resource check failed: " + checkError_);
        Complete(false, std::move(onComplete));
        return;
    }
    if (pending_->empty()) {
        // Nothing to do is still a success, and the caller gets the same event and callback as
        // after a real update.
        Complete(true, std::move(onComplete));
        return;
    }
    auto events = ComponentRegistry::Get<EventComponent>();
    auto downloads = ComponentRegistry::Get<DownloadComponent>();
    if (settings.prefixUri.empty() || !events || !downloads) {
        Fail(std::string("cannot update the resources: ") + (settings.prefixUri.empty()
                                                                 ? "no update prefix address is set (UpdatePrefixUri)"
                                                             : !events ? "there is no event component"
                                                                       : "there is no download manager"));
        Complete(false, std::move(onComplete));
        return;
    }
    std::int64_t zipTotal = 0;
    std::int64_t total = 0;
    for (const VersionList::Entry& e : *pending_) {
        zipTotal += e.ZipLength;
        total += e.Length;
    }
    // Adds compressed and inflated sizes as if all files were kept at once, although each staged
    // file is deleted after inflating. That makes it a cautious figure.
    const std::int64_t need = zipTotal + total;
    std::optional<std::int64_t> free =
        freeSpace_ ? freeSpace_(settings.readWriteRoot) : FreeSpaceOf(settings.readWriteRoot);
    // For 30,000,000 compressed and 70,000,000 inflated bytes the margin is 5,000,000 + 4,194,304,
    // so less than 109,194,304 free bytes is refused. If the free space cannot be found out, the
    // update goes ahead.
    if (free && *free < need + SpaceMargin(need)) {
        Fail("cannot update the resources: not enough free space in " + settings.readWriteRoot +
             ": the update writes " + Mib(need) + " (" + std::to_string(zipTotal) + " compressed, " +
             std::to_string(total) + " inflated) and keeps " + Mib(SpaceMargin(need)) + " spare, but only " +
             Mib(*free) + " are free");
        Complete(false, std::move(onComplete));
        return;
    }

    downloads_ = downloads;
    Subscribe(*events);
    // Zero or a negative count leaves the download manager's own setting unchanged.
    if (settings.downloadAgentCount > 0) downloads->SetTotalAgentCount(settings.downloadAgentCount);
    auto batch = std::make_unique<Batch>();
    batch->settings = settings;
    // At least one slot, because with none Advance() would start nothing and the batch would never
    // end.
    batch->agents = std::max<std::int32_t>(1, downloads->TotalAgentCount());
    batch->onComplete = std::move(onComplete);
    for (const VersionList::Entry& e : *pending_) {
        Item item;
        item.entry = e;
        const std::string remote = PatchLayout::ResourceFileName(e.Name, e.HashCode);
        item.uri = PatchLayout::Uri(settings.prefixUri, remote);
        item.stagedPath = FileUtil::Join(settings.readWriteRoot, ResourceCheck::StagingName(remote));
        item.targetPath = FileUtil::Join(settings.readWriteRoot, e.Name);
        // The size before the push is the index that the new item is about to get.
        batch->queue.push_back(batch->items.size());
        batch->items.push_back(std::move(item));
    }
    batch_ = std::move(batch);
    Advance();
}

// Reports the end of an update in a later frame: the callback is queued, the event is fired, and
// OnAllComplete() calls the callback when the event arrives.
void ResourceUpdater::Complete(bool result, UpdateComplete onComplete) {
    Later([this, result, onComplete = std::move(onComplete)]() mutable {
        auto events = ComponentRegistry::Get<EventComponent>();
        if (!events) {
            // Without an event component no event can bring the result back, so the callback is
            // called directly.
            if (onComplete) onComplete(result);
            return;
        }
        // Needed here as well, since an update that had nothing to do or failed early has not
        // subscribed.
        Subscribe(*events);
        // Delivered after the events of the update's files, which were fired before it.
        completions_.push_back(std::move(onComplete));
        Fire(ReferencePool::Acquire<ResourceUpdateAllCompleteEventArgs>()->Fill(result));
    });
}

// Callbacks and events pair up by order, the oldest callback with the first event. An event with
// no callback waiting is ignored.
void ResourceUpdater::OnAllComplete(bool result) {
    if (completions_.empty()) return;
    UpdateComplete callback = std::move(completions_.front());
    // Taken off the queue before the call, so a callback that leads to another completion does not
    // meet itself again.
    completions_.pop_front();
    if (callback) callback(result);
}

// Fills the free slots from the queue and ends the batch when the last item has finished. With 3
// agents and 5 files it starts 3, and each file that ends lets one more start.
void ResourceUpdater::Advance() {
    // A failure reported while StartItem() is still running would come back in here. The nested
    // call returns, and the outer loop, which reads the counters anew each round, carries on.
    if (advancing_ || !batch_) return;
    advancing_ = true;
    while (batch_->inFlight < batch_->agents && !batch_->queue.empty()) {
        std::size_t index = batch_->queue.front();
        batch_->queue.pop_front();
        StartItem(index);
    }
    advancing_ = false;
    if (batch_->finished == static_cast<std::int32_t>(batch_->items.size())) FinishBatch();
}

// Starts one attempt and takes a slot for it. Inflate()'s closure or AttemptFailed() gives the
// slot back.
void ResourceUpdater::StartItem(std::size_t index) {
    Item& item = batch_->items[index];
    ++batch_->inFlight;
    // The staged file is still checked while inflating. If it proves bad, Inflate() deletes it and
    // the retry downloads it anew.
    if (FileUtil::IsFile(item.stagedPath)) {
        // Downloaded and verified by an earlier run that stopped before inflating it.
        item.phase = Item::Phase::Inflating;
        Fire(ReferencePool::Acquire<ResourceUpdateStartEventArgs>()->Fill(
            item.entry.Name, item.stagedPath, item.uri, item.entry.ZipLength, item.entry.ZipLength, item.retry));
        Inflate(index);
        return;
    }
    auto downloads = downloads_.Lock();
    item.phase = Item::Phase::Downloading;
    // Bytes already in the partial file, reported as the starting progress; 0 when there is none.
    std::int64_t current = FileSize(item.stagedPath + DownloadComponent::kTempSuffix).value_or(0);
    Fire(ReferencePool::Acquire<ResourceUpdateStartEventArgs>()->Fill(item.entry.Name, item.stagedPath, item.uri,
                                                                      current, item.entry.ZipLength, item.retry));
    if (!downloads) {
        // Put off to a later frame, or the loop in Advance() would use up all retries of the file
        // at once.
        Later([this, index] { AttemptFailed(index, "the download manager is gone"); });
        return;
    }
    item.serialId =
        downloads->AddDownload(item.stagedPath, item.uri, DownloadCheck(item.entry.ZipLength, item.entry.ZipHashCode));
    // From here on the download events find the item through this id.
    batch_->bySerial[item.serialId] = index;
}

// Passes progress on for files of the batch only. The id of a version list is not in bySerial, so
// its progress is not reported.
void ResourceUpdater::OnDownloadUpdate(std::int32_t serialId, std::int64_t currentLength) {
    if (!batch_) return;
    auto it = batch_->bySerial.find(serialId);
    if (it == batch_->bySerial.end()) return;
    const Item& item = batch_->items[it->second];
    Fire(ReferencePool::Acquire<ResourceUpdateChangedEventArgs>()->Fill(item.entry.Name, item.stagedPath, item.uri,
                                                                        currentLength, item.entry.ZipLength));
}

void ResourceUpdater::OnDownloadSuccess(std::int32_t serialId) {
    // list_ and batch_ are not set at the same time, since each step refuses to start while
    // Busy().
    if (list_ && list_->serialId == serialId) {
        ListDownloaded();
        return;
    }
    if (!batch_) return;
    auto it = batch_->bySerial.find(serialId);
    if (it == batch_->bySerial.end()) return;
    std::size_t index = it->second;
    // Erased before inflating, so a second event with this id does nothing. The item keeps its
    // slot.
    batch_->bySerial.erase(it);
    Inflate(index);
}

void ResourceUpdater::OnDownloadFailure(std::int32_t serialId, const std::string& errorMessage) {
    if (list_ && list_->serialId == serialId) {
        // Moved out first so that onFailure may start a new UpdateVersionList(). The list has no
        // retries of its own here.
        auto done = std::move(list_);
        DropCompletePartial(done->stagedPath, done->zipLength);
        Fail("cannot download the version list from " + done->uri + ": " + errorMessage);
        if (done->onFailure) done->onFailure(done->uri, lastError_);
        return;
    }
    if (!batch_) return;
    auto it = batch_->bySerial.find(serialId);
    if (it == batch_->bySerial.end()) return;
    std::size_t index = it->second;
    batch_->bySerial.erase(it);
    const Item& item = batch_->items[index];
    // Has to come before AttemptFailed(), which may start the retry at once and would then resume
    // from the wrong bytes.
    DropCompletePartial(item.stagedPath, item.entry.ZipLength);
    AttemptFailed(index, "cannot download " + item.uri + ": " + errorMessage);
}

// Turns the staged download into the final file in a pool job, records it as verified, and reports
// back through the inbox. The job carries copies and the index, not a reference to the item.
void ResourceUpdater::Inflate(std::size_t index) {
    Item& item = batch_->items[index];
    item.phase = Item::Phase::Inflating;
    auto inbox = inbox_;
    Pool().Submit([this, inbox, index, entry = item.entry, staged = item.stagedPath, target = item.targetPath,
                   record = FileUtil::Join(batch_->settings.readWriteRoot, VerifiedRecord::kFileName)] {
        std::string error;
        std::optional<std::int64_t> time;
        bool ok = PatchLayout::InflateFile(staged, target, entry.Length, entry.HashCode, &error);
        if (ok) {
            // Read only after the file is in place, because the record stores the write time of
            // the finished file. A run that stops between the two leaves a file without a record,
            // not a record without its file.
            time = VerifiedRecord::WriteTimeOf(target);
            // Without a write time nothing is appended and the attempt counts as failed, even
            // though the file is there.
            ok = time && VerifiedRecord::Append(record, {entry.Name, entry.Length, entry.HashCode, *time}, &error);
            if (!time) error = "cannot read the write time of " + target;
        } else {
            error = "the download of '" + entry.Name + "' does not give the file the version list names: " + error;
        }
        // Deleted after failure too. Otherwise StartItem() would find the same bad file on the
        // retry and inflate it again instead of downloading.
        FileUtil::DeleteFile(staged);
        // The 0 can only go with ok being false, as success requires a write time.
        inbox->Post({kAnyFrame, [this, index, ok, error, time = time.value_or(0)] {
                         if (!batch_) return;
                         if (!ok) {
                             AttemptFailed(index, error);
                             return;
                         }
                         Item& done = batch_->items[index];
                         done.phase = Item::Phase::Done;
                         VerifiedRecord::Entry verified{done.entry.Name, done.entry.Length, done.entry.HashCode, time};
                         // Lets Resolve() offer the new file at once, while the rest of the batch
                         // is still running.
                         verified_[done.entry.Name] = verified;
                         --batch_->inFlight;
                         ++batch_->finished;
                         Fire(ReferencePool::Acquire<ResourceUpdateSuccessEventArgs>()->Fill(
                             done.entry.Name, done.stagedPath, done.uri, done.entry.Length, done.entry.ZipLength));
                         Advance();
                     }});
    });
}

// Ends one attempt: it fires the failure event, frees the slot, then either queues the item again
// or counts it as failed for good.
void ResourceUpdater::AttemptFailed(std::size_t index, const std::string& errorMessage) {
    if (!batch_) return;
    Item& item = batch_->items[index];
    // A negative retryCount counts as 0, which means a single attempt.
    const std::int32_t total = std::max<std::int32_t>(0, batch_->settings.retryCount);
    Fire(ReferencePool::Acquire<ResourceUpdateFailureEventArgs>()->Fill(item.entry.Name, item.uri, item.retry, total,
                                                                        errorMessage));
    --batch_->inFlight;
    // With a retryCount of 2, attempts 0 and 1 are queued again and the failure of attempt 2 is
    // final, so a file gets three attempts.
    if (item.retry < total) {
        ++item.retry;
        item.phase = Item::Phase::Waiting;
        // At the front, so the retry takes the slot just freed before any new file does.
        batch_->queue.push_front(index);
    } else {
        item.phase = Item::Phase::Failed;
        ++batch_->failed;
        ++batch_->finished;
        lastError_ = errorMessage;
        FrameworkLog::Warning("resource update: '" + item.entry.Name + "' failed after " + std::to_string(total) +
                              " retries: " + errorMessage);
    }
    Advance();
}

// Ends what can no longer make progress once the download manager or event component is gone.
// Update() may call it in several frames, and items already failed are passed over.
void ResourceUpdater::Abandon() {
    const std::string reason = !downloads_.Lock() ? "the download manager is gone" : "the event component is gone";
    if (list_ && !list_->inflating) {
        // A list being inflated finishes on its own; one still downloading never will.
        auto done = std::move(list_);
        Fail("cannot update the version list from " + done->uri + ": " + reason);
        if (done->onFailure) done->onFailure(done->uri, lastError_);
    }
    if (!batch_) return;
    bool inflating = false;
    int abandoned = 0;
    for (Item& item : batch_->items) {
        // An inflating item needs neither component. Its pool job still posts a result, so it is
        // left to finish.
        if (item.phase == Item::Phase::Inflating) inflating = true;
        if (item.phase != Item::Phase::Waiting && item.phase != Item::Phase::Downloading) continue;
        // Only a downloading item holds a slot; a waiting one has not taken any.
        if (item.phase == Item::Phase::Downloading) --batch_->inFlight;
        item.phase = Item::Phase::Failed;
        ++batch_->failed;
        ++batch_->finished;
        ++abandoned;
    }
    // With the queue and the ids gone, Advance() has no old item left to start and a late download
    // event matches nothing.
    batch_->queue.clear();
    batch_->bySerial.clear();
    if (abandoned > 0) lastError_ = reason;
    // If a file is still inflating, its closure calls Advance(), which ends the batch after the
    // last one.
    if (!inflating) FinishBatch();
}

// Closes the batch and works out its result, which is true only if no item failed.
void ResourceUpdater::FinishBatch() {
    // Moved out first, so Busy() is false from here on and the items stay readable until the end
    // of the method.
    auto batch = std::move(batch_);
    std::vector<VersionList::Entry> failed;
    for (const Item& item : batch->items)
        if (item.phase == Item::Phase::Failed) failed.push_back(item.entry);
    const bool result = failed.empty();
    // The failed files become the new pending list, so UpdateResources() can be called again for
    // just those without another check. After a success the list is empty, and a further call
    // completes at once.
    pending_ = std::move(failed);
    if (result) {
        // Removes the staging folder when no file is left in it (only the folders of the names staged there).
        const std::string staging = FileUtil::Join(batch->settings.readWriteRoot, ResourceCheck::kStagingFolder);
        if (FileUtil::ListFiles(staging).empty()) {
            std::error_code ec;
            // The error code is ignored: a staging folder that cannot be removed does not turn a
            // finished update into a failure.
            fs::remove_all(ToPath(staging), ec);
        }
    } else {
        // Wraps the error of the file that failed last, giving for example "2 of 10 files failed;
        // the last: ..." with that file's message at the end.
        lastError_ = "cannot update the resources: " + std::to_string(batch->failed) + " of " +
                     std::to_string(batch->items.size()) + " files failed; the last: " + lastError_;
        FrameworkLog::Error(lastError_);
    }
    Complete(result, std::move(batch->onComplete));
}

}  // namespace vornel::fw
