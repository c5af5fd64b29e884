#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A resource update is over, after the events of its files: Result is true when every file was updated.
class ResourceUpdateAllCompleteEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ResourceUpdateAllCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ResourceUpdateAllCompleteEventArgs> Fill(bool result);
    void Clear() override;

    bool Result = false;
};

}  // namespace vornel::fw
