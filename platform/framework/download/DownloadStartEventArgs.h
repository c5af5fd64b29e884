/*
 * Defines the event that reports the start of a download, with its data in plain public fields.
 * Fill sets them and returns the event, and Clear empties it for another use.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A download's first transfer began; CurrentLength is what its ".download" file already held.
class DownloadStartEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<DownloadStartEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<DownloadStartEventArgs> Fill(std::int32_t serialId, const std::string& downloadPath,
                                                const std::string& downloadUri, std::int64_t currentLength,
                                                const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string DownloadPath;
    std::string DownloadUri;
    // Above zero when the transfer resumes: 500 means that 500 bytes were on disk before it began.
    std::int64_t CurrentLength = 0;
    Any UserData;
};

}  // namespace vornel::fw
