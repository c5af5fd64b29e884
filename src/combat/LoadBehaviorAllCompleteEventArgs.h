#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Every tree asset is loaded; offered to scripts, never raised by the runtime. Clear keeps the field.
class LoadBehaviorAllCompleteEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<LoadBehaviorAllCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    // Changes nothing.
    std::shared_ptr<LoadBehaviorAllCompleteEventArgs> Fill() { return SharedAs<LoadBehaviorAllCompleteEventArgs>(); }
    void Clear() override {}

    std::int32_t Progress = 0;
};

}  // namespace vornel::game
