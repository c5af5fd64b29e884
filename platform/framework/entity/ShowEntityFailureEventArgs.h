#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// An entity could not be shown: its template did not load, is not an object template, could not be created, or
// its object could not take the entity logic.
class ShowEntityFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ShowEntityFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ShowEntityFailureEventArgs> Fill(std::int32_t entityId, const std::string& entityAssetName,
                                                     const std::string& entityGroupName,
                                                     const std::string& errorMessage, const Any& userData);
    void Clear() override;

    std::int32_t EntityId = 0;
    std::string EntityAssetName;
    std::string EntityGroupName;
    // Names the asset.
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw
