#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Lua initialisation progress. Nothing in the runtime raises it; scripts may. Clear keeps the fields.
class LuaInitProgressEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LuaInitProgressEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LuaInitProgressEventArgs> Fill(std::int32_t progress);
    void Clear() override {}

    std::int32_t Progress = 0;
};

}  // namespace vornel::game
