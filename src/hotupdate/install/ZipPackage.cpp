/*
 * Runs a ZipExtractor over an archive from the first index to the last and reports each step.
 * UnZIP opens the archive and hands it to ExtractAll, which puts a notice before and after each
 * extraction and tallies the outcomes. Notify passes a notice on to the event pool, the log and
 * the observer.
 */
#include "src/hotupdate/install/ZipPackage.h"

#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"

namespace vornel::game {
namespace {

void Notify(ZipProgressKind kind, std::int64_t done, std::int64_t total, const std::shared_ptr<Object>& sender,
            const ZipPackage::Observer& observer) {
    // The two after kinds skip the event and the log and reach the observer alone.
    if (kind == ZipProgressKind::BeforeExtractEntry) {
        if (auto events = ClientApp::Event.Lock()) {
            auto e = fw::ReferencePool::Acquire<UnZIPProgressEventArgs>();
            events->Fire(sender, e->Fill(static_cast<std::int32_t>(kind), static_cast<std::int32_t>(done),
                                         static_cast<std::int32_t>(total)));
        }
        fw::FrameworkLog::Info(std::string(ZipProgressKindName(kind)) + "   " + std::to_string(done) + " / " +
                               std::to_string(total));
    }
    if (observer) observer(kind, done, total);
}

}  // namespace

ZipPackage::Result ZipPackage::UnZIP(const std::string& packagePath, const std::string& targetFolder,
                                     const std::shared_ptr<Object>& sender, const Observer& observer,
                                     ZipExtractor::Options options) {
    ZipExtractor archive(packagePath, std::move(options));
    return ExtractAll(archive, targetFolder, sender, observer);
}

ZipPackage::Result ZipPackage::ExtractAll(ZipExtractor& archive, const std::string& targetFolder,
                                          const std::shared_ptr<Object>& sender, const Observer& observer) {
    Result result;
    result.total = static_cast<std::int64_t>(archive.Count());
    // Refused and failed entries count as done too, so done ends equal to total: with two entries
    // the observer gets 0/2, 1/2, 1/2, 2/2 and a closing 2/2.
    std::int64_t done = 0;
    for (std::uint64_t i = 0; i < archive.Count(); ++i) {
        Notify(ZipProgressKind::BeforeExtractEntry, done, result.total, sender, observer);
        // A ZipError from EntryAt ends the whole run after its before notice was sent, whereas a
        // bad entry only raises a counter.
        switch (archive.Extract(archive.EntryAt(i), targetFolder)) {
            case ZipExtractor::Outcome::Written: ++result.written; break;
            case ZipExtractor::Outcome::Skipped: ++result.skipped; break;
            case ZipExtractor::Outcome::Failed: ++result.failed; break;
        }
        ++done;
        Notify(ZipProgressKind::AfterExtractEntry, done, result.total, sender, observer);
    }
    Notify(ZipProgressKind::AfterExtractAll, done, result.total, sender, observer);
    return result;
}

}  // namespace vornel::game
