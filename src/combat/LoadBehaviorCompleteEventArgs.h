#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Tree asset loading progress, offered to scripts; the runtime itself never raises it. Clear keeps the fields.
class LoadBehaviorCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LoadBehaviorCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LoadBehaviorCompleteEventArgs> Fill(std::int32_t progress, std::int32_t maxProgress);
    void Clear() override {}

    std::int32_t Progress = 0;
    std::int32_t MaxProgress = 0;
};

}  // namespace vornel::game
