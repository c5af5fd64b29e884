#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Every script is loaded. Nothing in the runtime raises it; scripts may. Clear keeps the fields.
class LuaLoadScriptsAllCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LuaLoadScriptsAllCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    // Changes nothing.
    std::shared_ptr<LuaLoadScriptsAllCompleteEventArgs> Fill() {
        return SharedAs<LuaLoadScriptsAllCompleteEventArgs>();
    }
    void Clear() override {}

    std::int32_t Progress = 0;
};

}  // namespace vornel::game
