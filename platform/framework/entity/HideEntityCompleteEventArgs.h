#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class EntityGroup;

// An entity has been hidden (its logic ran OnHide); the instance goes back to the group's pool.
class HideEntityCompleteEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<HideEntityCompleteEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<HideEntityCompleteEventArgs> Fill(std::int32_t entityId, const std::string& entityAssetName,
                                                      const std::shared_ptr<fw::EntityGroup>& entityGroup,
                                                      const Any& userData);
    void Clear() override;

    std::int32_t EntityId = 0;
    std::string EntityAssetName;
    std::shared_ptr<fw::EntityGroup> EntityGroup;
    Any UserData;
};

}  // namespace vornel::fw
