/*
 * Carries the download progress of one file in a resource update. Fill sets the fields in one call
 * and Clear resets them, while EventId and Id give the same number, one without an instance and
 * one through the base class.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A file of a resource update received more bytes; CurrentLength counts its compressed bytes so far.
class ResourceUpdateChangedEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ResourceUpdateChangedEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ResourceUpdateChangedEventArgs> Fill(const std::string& name, const std::string& downloadPath,
                                                         const std::string& downloadUri, std::int64_t currentLength,
                                                         std::int64_t zipLength);
    void Clear() override;

    std::string Name;
    std::string DownloadPath;
    std::string DownloadUri;
    std::int64_t CurrentLength = 0;
    // Counted in compressed bytes like CurrentLength, so 300 of 1200 means a quarter has arrived.
    std::int64_t ZipLength = 0;
};

}  // namespace vornel::fw
