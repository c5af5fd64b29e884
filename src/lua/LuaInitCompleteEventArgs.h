#pragma once

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Lua initialisation finished. Nothing in the runtime raises it; scripts may.
class LuaInitCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LuaInitCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    void Clear() override {}
};

}  // namespace vornel::game
