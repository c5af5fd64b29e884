#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// A preload run is complete. Nothing sets Progress; Fill returns the record unchanged.
class PreLoadAllCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<PreLoadAllCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<PreLoadAllCompleteEventArgs> Fill() { return SharedAs<PreLoadAllCompleteEventArgs>(); }
    void Clear() override {}

    std::int32_t Progress = 0;
};

}  // namespace vornel::game
