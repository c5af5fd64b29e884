/*
 * Carries one arrived asset and the run's progress from PreLoadComponent to whoever subscribes
 * under this class's event id.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// One preloaded asset has arrived. Clear keeps the fields.
class PreLoadCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<PreLoadCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<PreLoadCompleteEventArgs> Fill(std::int32_t progress, std::int32_t maxProgress,
                                                   const std::string& assetName, const std::shared_ptr<Object>& asset);
    void Clear() override {}

    // Assets loaded so far in the run, this one included; failures are not counted. The third
    // arrival of ten has Progress 3 and MaxProgress 10.
    std::int32_t Progress = 0;
    std::int32_t MaxProgress = 0;
    std::string AssetName;
    std::shared_ptr<Object> Asset;
};

}  // namespace vornel::game
