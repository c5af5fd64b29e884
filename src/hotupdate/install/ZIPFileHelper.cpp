/*
 * Runs one archive extraction at a time as a routine spread over frames. UnZIP stores the request
 * and starts Run, which opens the archive, passes each entry to ZipExtractor and ends through
 * Complete. The weak routine_ handle marks an extraction as running without keeping its routine
 * alive.
 */
#include "src/hotupdate/install/ZIPFileHelper.h"

#include <utility>

#include "platform/framework/FrameworkLog.h"
#include "src/app/YieldHelper.h"
#include "src/hotupdate/install/ZipError.h"

namespace vornel::game {

void ZIPFileHelper::UnZIP(const std::string& sourcePath, const std::string& targetFolder, ProgressCallback callback,
                          CompleteCallback completeCallback) {
    if (IsRunning()) {
        fw::FrameworkLog::Error("Unzip: " + sourcePath + " refused: " + sourcesPath + " is still being extracted");
        if (completeCallback) completeCallback(false);
        return;
    }
    sourcesPath = sourcePath;
    targetPath = targetFolder;
    _callback = std::move(callback);
    _completeCallback = std::move(completeCallback);
    totalCount = 0;
    doneCount = 0;
    fw::FrameworkLog::Info(sourcesPath + "  targetPath: " + targetPath);
    auto routine = StartRoutine(Run(SharedAs<ZIPFileHelper>()));
    if (!routine) {
        fw::FrameworkLog::Error("Unzip: " + sourcesPath + " not extracted: the helper is not active");
        Complete(false);
        return;
    }
    // A short archive can finish inside StartRoutine, and its completion callback may already have
    // started another extraction. Storing only an unfinished routine keeps that newer handle from
    // being overwritten.
    if (!routine->IsDone()) routine_ = routine;
}

bool ZIPFileHelper::IsRunning() const {
    auto routine = routine_.lock();
    return routine && !routine->IsDone();
}

void ZIPFileHelper::Complete(bool success) {
    // The callback may start the next extraction (so this one no longer counts as running) or destroy this
    // object; it is called through a copy.
    routine_.reset();
    auto done = _completeCallback;
    if (done) done(success);
}

// `self` keeps the component alive while its routine runs, whatever the callbacks do to its object.
RoutineTask ZIPFileHelper::Run([[maybe_unused]] std::shared_ptr<ZIPFileHelper> self) {
    // Local copies, since the public fields can change while the routine is suspended.
    const std::string source = sourcesPath;
    const std::string target = targetPath;
    fw::FrameworkLog::Info("paht is:" + source);
    fw::FrameworkLog::Info("dirpath is:" + target);
    std::unique_ptr<ZipExtractor> zip;
    try {
        zip = std::make_unique<ZipExtractor>(source, options);
    } catch (const ZipError& e) {
        fw::FrameworkLog::Error(std::string("Unzip: ") + e.what());
        Complete(false);
        co_return;
    }
    const std::uint64_t count = zip->Count();
    totalCount = static_cast<std::int32_t>(count);
    const std::span<std::uint8_t> buffer(m_data);
    for (std::uint64_t i = 0; i < count; ++i) {
        ZipExtractor::Entry entry;
        try {
            entry = zip->EntryAt(i);
        } catch (const ZipError& e) {
            fw::FrameworkLog::Error(std::string("Unzip: ") + e.what());
            Complete(false);
            co_return;
        }
        if (entry.isFolder && ZipExtractor::UnsafeNameReason(entry.name).empty() && !entry.isSymbolicLink)
            fw::FrameworkLog::Info("Create  file paht " + target + "/" + entry.name);
        // The outcome is not looked at here: the extractor counts skipped and failed entries
        // itself, and one bad entry does not stop the rest.
        zip->Extract(entry, target, buffer);
        ++doneCount;
        // With a step of 20, an archive of 50 entries waits after entries 20 and 40; zero or less
        // turns the waits off. Progress for entry 20 is reported after the wait.
        if (indicatorStep > 0 && doneCount % indicatorStep == 0) co_yield YieldHelper::EndOfFrame();
        if (auto progress = _callback) progress(doneCount, static_cast<std::int64_t>(count));
    }
    const std::uint64_t refused = zip->SkippedCount() + zip->FailedCount();
    // Closes the archive before the completion callback, which may want to delete or replace the
    // file. The counts above must be read first.
    zip.reset();
    if (refused > 0)
        fw::FrameworkLog::Warning("Unzip: " + std::to_string(refused) + " of " + std::to_string(count) + " entries of " +
                                  source + " were not extracted");
    Complete(true);
    fw::FrameworkLog::Info("解压完成：" + source);
}

}  // namespace vornel::game
