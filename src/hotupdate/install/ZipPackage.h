#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "src/hotupdate/install/ZipExtractor.h"
#include "src/hotupdate/install/ZipProgressKind.h"

namespace vornel::game {

// Extraction of a whole package in one blocking call. Every entry is extracted into the target folder in
// archive order, replacing existing files without asking; unsafe entries are refused and entries that cannot
// be written are skipped, each with an error log (see ZipExtractor). Before each entry an
// UnZIPProgressEventArgs (BeforeExtractEntry, entries done so far, entries in the archive) is fired through the
// framework's event pool (ClientApp.Event; none without it) and the kind's name + "   " + done + " / " + total
// is logged. The observer, when given, sees every notification: BeforeExtractEntry and AfterExtractEntry per
// entry, then AfterExtractAll once.
//
// An archive that cannot be opened, or whose entry directory cannot be read, throws ZipError; whatever an
// observer throws passes through. Main thread only.
class ZipPackage {
public:
    using Observer = std::function<void(ZipProgressKind kind, std::int64_t done, std::int64_t total)>;

    struct Result {
        std::int64_t total = 0;
        std::int64_t written = 0;
        std::int64_t skipped = 0;
        std::int64_t failed = 0;
    };

    static Result UnZIP(const std::string& packagePath, const std::string& targetFolder,
                        const std::shared_ptr<Object>& sender = nullptr, const Observer& observer = {},
                        ZipExtractor::Options options = {});
    // The same over an archive opened by the caller (who keeps it as its archive object).
    static Result ExtractAll(ZipExtractor& archive, const std::string& targetFolder,
                             const std::shared_ptr<Object>& sender = nullptr, const Observer& observer = {});
};

}  // namespace vornel::game
