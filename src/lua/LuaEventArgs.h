#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// A numbered Lua event with one argument, raised through the framework event pool and handed to the Lua
// handlers of its number by LuaComponent.
class LuaEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LuaEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<LuaEventArgs> Fill(std::int32_t luaEventid, const Any& userData);
    void Clear() override;

    std::int32_t LuaEventID = -1;
    Any UserData;
};

}  // namespace vornel::game
