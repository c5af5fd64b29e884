#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A download failed after its last retry, or could not start: ErrorMessage says why. Nothing is at
// DownloadPath on its behalf; CurrentLength is what its ".download" file holds for a later resume.
class DownloadFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<DownloadFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<DownloadFailureEventArgs> Fill(std::int32_t serialId, const std::string& downloadPath,
                                                   const std::string& downloadUri, std::int64_t currentLength,
                                                   const std::string& errorMessage, const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string DownloadPath;
    std::string DownloadUri;
    std::int64_t CurrentLength = 0;
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw
