#pragma once

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Raised when the graphics quality level was applied.
class QualityChangeEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<QualityChangeEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {}
    const TypeInfo* Type() const override;
};

}  // namespace vornel::game
