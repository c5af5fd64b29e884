/*
 * Announces an attempt at downloading one file of a resource update. Fill loads the object with
 * the attempt's details and Clear empties it, while the shared event id tells handlers which class
 * they received.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A file of a resource update starts downloading (again after a failure with retries left).
class ResourceUpdateStartEventArgs final : public GameEventArgs {
public:
    // Static, so a handler can name the event before one exists; Id below returns the same value
    // for an instance.
    static int EventId() { return EventIdOf<ResourceUpdateStartEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ResourceUpdateStartEventArgs> Fill(const std::string& name, const std::string& downloadPath,
                                                       const std::string& downloadUri, std::int64_t currentLength,
                                                       std::int64_t zipLength, std::int32_t retryCount);
    void Clear() override;

    std::string Name;
    std::string DownloadPath;
    std::string DownloadUri;
    // The lengths are 64-bit, so files of 2 GiB and more fit.
    std::int64_t CurrentLength = 0;
    std::int64_t ZipLength = 0;
    std::int32_t RetryCount = 0;
};

}  // namespace vornel::fw
