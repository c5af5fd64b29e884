/*
 * Keeps the main-thread record of every unfinished download and leaves the transfers to a
 * DownloadWorker. Add stores a record under a new serial id and hands the worker a task carrying
 * the same id. Update later collects the worker's results, matches them to records by id, raises
 * the events and drops records that have finished. Removing a record is therefore enough to
 * silence a download, even if its results are already waiting. Paths, addresses and user data for
 * the events come from the record, not from the worker.
 */
#include "platform/framework/download/DownloadComponent.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/core/Type.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"
#include "platform/framework/download/DownloadStartEventArgs.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"

namespace vornel::fw {

namespace {

constexpr double kLongestTimeoutMs = 1e12;  // beyond any stall; keeps the conversion in range

// The same file however the path spells it ("a/./b" and "a//b" are "a/b").
std::string SameFileKey(const std::string& path) {
    // Works on the text alone, so the target need not exist yet.
    return std::filesystem::path(path).lexically_normal().generic_string();
}

}  // namespace

DownloadComponent::DownloadComponent() : worker_(kDefaultAgentCount) {}

DownloadComponent::~DownloadComponent() = default;

const TypeInfo* DownloadComponent::Type() const { return TypeRegistry::Instance().Find<DownloadComponent>(); }

std::int32_t DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri) {
    return Add(downloadPath, downloadUri, DownloadCheck(), Any());
}

std::int32_t DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                            const Any& userData) {
    return Add(downloadPath, downloadUri, DownloadCheck(), userData);
}

std::int32_t DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                            const DownloadCheck& check) {
    return Add(downloadPath, downloadUri, check, Any());
}

std::int32_t DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                            const DownloadCheck& check, const Any& userData) {
    return Add(downloadPath, downloadUri, check, userData);
}

std::int32_t DownloadComponent::Add(const std::string& path, const std::string& uri, const DownloadCheck& check,
                                    const Any& userData) {
    // Ids start at 1 and wrap from 2147483647 back to 1, skipping those still in use. Zero is
    // never given out, so sameFile can use it to mean "none".
    do {
        lastSerialId_ = lastSerialId_ == std::numeric_limits<std::int32_t>::max() ? 1 : lastSerialId_ + 1;
    } while (downloads_.count(lastSerialId_) != 0);
    std::int32_t serialId = lastSerialId_;

    // Two downloads into one file would write over each other: the later one fails.
    std::string key = path.empty() ? std::string() : SameFileKey(path);
    std::int32_t sameFile = 0;
    if (!key.empty())
        for (const auto& [id, d] : downloads_)
            if (d.fileKey == key) sameFile = id;
    // The record must exist before anything is posted for this id, because Update ignores results
    // without one.
    downloads_[serialId] = Download{path, key, uri, userData, false};
    if (sameFile != 0) {
        // The failure goes through the worker's results instead of being thrown, so the caller
        // gets the serial id first and the event arrives from a later Update like any other.
        worker_.PostFailure(serialId, "Download path '" + path + "' is already being downloaded (serial id " +
                                          std::to_string(sameFile) + ").");
        return serialId;
    }

    DownloadWorker::Task task;
    task.serialId = serialId;
    task.path = path;
    task.uri = uri;
    task.check = check;
    // Retries and timeout are copied into the task, so changing them later affects only downloads
    // added afterwards.
    task.retries = retries_;
    // Computed in double and capped before rounding: 30 seconds becomes 30000, while a huge float
    // such as 1e30 would not fit the integer llround returns.
    task.timeoutMs = std::llround(std::min(static_cast<double>(timeout_) * 1000.0, kLongestTimeoutMs));
    worker_.Add(std::move(task));
    return serialId;
}

bool DownloadComponent::RemoveDownload(std::int32_t serialId) {
    // Erasing the record comes first and also tells whether the id was known; any result the
    // worker already produced for it is then skipped by Update.
    if (downloads_.erase(serialId) == 0) return false;
    worker_.Cancel(serialId);
    return true;
}

void DownloadComponent::RemoveAllDownloads() {
    downloads_.clear();
    worker_.CancelAll();
}

bool DownloadComponent::HasDownload(std::int32_t serialId) const { return downloads_.count(serialId) != 0; }

void DownloadComponent::SetPaused(bool paused) {
    paused_ = paused;
    worker_.SetPaused(paused);
}

void DownloadComponent::SetTotalAgentCount(std::int32_t count) {
    if (count < 1) throw FrameworkException("TotalAgentCount must be at least 1, not " + std::to_string(count) + ".");
    worker_.SetAgentCount(count);
}

// Lowering the total while transfers run can leave more working than allowed: with 3 working and a
// total of 1 this gives 0, not -2.
std::int32_t DownloadComponent::FreeAgentCount() const { return std::max(0, TotalAgentCount() - WorkingAgentCount()); }

// Counts the records Update has marked as started, so a transfer the worker has just begun appears
// here only after the next Update.
std::int32_t DownloadComponent::WorkingAgentCount() const {
    return static_cast<std::int32_t>(std::count_if(downloads_.begin(), downloads_.end(),
                                                   [](const auto& entry) { return entry.second.started; }));
}

// Also counts a download rejected for using the same file until Update handles its failure.
std::int32_t DownloadComponent::WaitingTaskCount() const {
    return static_cast<std::int32_t>(downloads_.size()) - WorkingAgentCount();
}

void DownloadComponent::SetRetries(std::int32_t retries) {
    if (retries < 0) throw FrameworkException("Retries must not be negative, not " + std::to_string(retries) + ".");
    retries_ = retries;
}

void DownloadComponent::SetTimeout(float seconds) {
    // NaN needs the isfinite test, since it would pass the comparison with zero.
    if (!std::isfinite(seconds) || seconds <= 0.0f)
        throw FrameworkException("Timeout must be a positive number of seconds, not " + std::to_string(seconds) + ".");
    timeout_ = seconds;
}

float DownloadComponent::CurrentSpeed() const { return worker_.Speed(); }

void DownloadComponent::Update() {
    auto results = worker_.TakeResults();
    // Frames without results end here, before the event component is looked up.
    if (results.empty()) return;
    auto events = ComponentRegistry::Get<EventComponent>();
    if (!events && !warnedNoEventComponent_) {
        warnedNoEventComponent_ = true;
        FrameworkLog::Warning("Download events are not raised: there is no event component.");
    }
    // Passed as the sender of each event. shared_from_this requires the component to be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    for (auto& r : results) {
        auto it = downloads_.find(r.serialId);
        if (it == downloads_.end()) continue;  // removed meanwhile
        Download& d = it->second;
        switch (r.kind) {
            case DownloadWorker::Result::Kind::Start:
                // Set even when no event can be raised, because the agent counts depend on it.
                d.started = true;
                if (events)
                    events->Fire(self, ReferencePool::Acquire<DownloadStartEventArgs>()->Fill(
                                           r.serialId, d.path, d.uri, r.currentLength, d.userData));
                break;
            case DownloadWorker::Result::Kind::Update:
                if (events)
                    events->Fire(self, ReferencePool::Acquire<DownloadUpdateEventArgs>()->Fill(
                                           r.serialId, d.path, d.uri, r.currentLength, d.userData));
                break;
            case DownloadWorker::Result::Kind::Success:
                if (events)
                    events->Fire(self, ReferencePool::Acquire<DownloadSuccessEventArgs>()->Fill(
                                           r.serialId, d.path, d.uri, r.currentLength, d.userData));
                // Must follow the event, since d refers to the record erased here. It also frees
                // the target path for a new download.
                downloads_.erase(it);
                break;
            case DownloadWorker::Result::Kind::Failure:
                if (events)
                    events->Fire(self, ReferencePool::Acquire<DownloadFailureEventArgs>()->Fill(
                                           r.serialId, d.path, d.uri, r.currentLength, r.errorMessage, d.userData));
                downloads_.erase(it);
                break;
        }
    }
}

// Stops the worker before dropping the records. Both OnShutdown and OnDestroy come through here,
// so it can run twice on one component.
void DownloadComponent::Abort() {
    worker_.Stop();
    downloads_.clear();
}

void DownloadComponent::OnShutdown(ShutdownType) { Abort(); }

void DownloadComponent::OnDestroy() {
    Abort();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
