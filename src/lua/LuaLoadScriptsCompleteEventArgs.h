#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Script loading progress. Nothing in the runtime raises it; scripts may. Clear keeps the fields.
class LuaLoadScriptsCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LuaLoadScriptsCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LuaLoadScriptsCompleteEventArgs> Fill(std::int32_t progress, std::int32_t maxProgress);
    void Clear() override {}

    std::int32_t Progress = 0;
    std::int32_t MaxProgress = 0;
};

}  // namespace vornel::game
