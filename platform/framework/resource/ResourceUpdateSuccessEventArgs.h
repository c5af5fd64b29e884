/*
 * Declares the event that ResourceUpdater fires once per installed file, after the file has been
 * recorded as verified.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A file of a resource update was downloaded, inflated, verified and put in place.
class ResourceUpdateSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ResourceUpdateSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ResourceUpdateSuccessEventArgs> Fill(const std::string& name, const std::string& downloadPath,
                                                         const std::string& downloadUri, std::int64_t length,
                                                         std::int64_t zipLength);
    void Clear() override;

    std::string Name;
    // The staged compressed file. ResourceUpdater deletes it before it fires the event, so this is
    // a name and not a file to open.
    std::string DownloadPath;
    std::string DownloadUri;
    std::int64_t Length = 0;
    // Compressed size; Length is the inflated one.
    std::int64_t ZipLength = 0;
};

}  // namespace vornel::fw
