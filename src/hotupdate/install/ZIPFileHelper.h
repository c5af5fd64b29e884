#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "src/hotupdate/install/ZipExtractor.h"

namespace vornel::game {

// Extracts a ZIP archive into a folder as a routine on its object, entry by entry, so the frame (and the
// loading screen) goes on: after every indicatorStep entries it waits for the end of the frame. Each entry is
// extracted by ZipExtractor (unsafe entries refused, files replaced whole); an entry that cannot be written is
// logged and skipped. The progress callback gets (entries done, entries in the archive) after every entry; the
// completion callback gets true after the last entry, or false when the archive cannot be opened or read.
// Destroying or disabling the component ends the routine without a completion. Main thread only.
class ZIPFileHelper : public Component {
public:
    using ProgressCallback = std::function<void(std::int64_t done, std::int64_t total)>;
    using CompleteCallback = std::function<void(bool success)>;

    static constexpr std::int32_t m_size = 1024;

    const TypeInfo* Type() const override;

    // Starts the extraction of sourcePath into targetFolder. Its first entries are extracted within the call,
    // up to the first wait. Refused with a completion of false while an extraction runs or when the
    // component is not active.
    void UnZIP(const std::string& sourcePath, const std::string& targetFolder, ProgressCallback callback,
               CompleteCallback completeCallback);
    bool IsRunning() const;

    std::string sourcesPath;
    std::string targetPath;
    Bytes m_data = Bytes(m_size);
    ProgressCallback _callback;
    CompleteCallback _completeCallback;
    std::int32_t totalCount = 0;
    // Entries handled by the current extraction (written, skipped or failed).
    std::int64_t doneCount = 0;
    std::int32_t indicatorStep = 20;
    // Limits for the entries of the next extraction.
    ZipExtractor::Options options;

private:
    RoutineTask Run(std::shared_ptr<ZIPFileHelper> self);
    void Complete(bool success);

    std::weak_ptr<Routine> routine_;
};

}  // namespace vornel::game
