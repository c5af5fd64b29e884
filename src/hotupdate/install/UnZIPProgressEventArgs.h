#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::game {

// Progress of a one-call package extraction: the notification kind (a ZipProgressKind number), the entries
// done so far and the entries in the archive. Clear keeps the fields.
class UnZIPProgressEventArgs final : public fw::GameEventArgs {
public:
    static int EventId() { return fw::EventIdOf<UnZIPProgressEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<UnZIPProgressEventArgs> Fill(std::int32_t eventType, std::int32_t progress,
                                                 std::int32_t maxProgress);
    void Clear() override {}

    std::int32_t Progress = 0;
    std::int32_t MaxProgress = 0;
    std::int32_t EventType = 0;
};

}  // namespace vornel::game
