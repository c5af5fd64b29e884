#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// An attempt at a file of a resource update failed. While RetryCount is below TotalRetryCount the file is
// tried again (a new start event follows); otherwise it is given up for this update.
class ResourceUpdateFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ResourceUpdateFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ResourceUpdateFailureEventArgs> Fill(const std::string& name, const std::string& downloadUri,
                                                         std::int32_t retryCount, std::int32_t totalRetryCount,
                                                         const std::string& errorMessage);
    void Clear() override;

    std::string Name;
    std::string DownloadUri;
    std::int32_t RetryCount = 0;
    std::int32_t TotalRetryCount = 0;
    std::string ErrorMessage;
};

}  // namespace vornel::fw
