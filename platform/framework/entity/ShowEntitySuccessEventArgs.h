#pragma once

#include <memory>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

class Entity;

// An entity has been shown: its template came from the pool or was loaded, and its logic ran OnShow.
class ShowEntitySuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<ShowEntitySuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<ShowEntitySuccessEventArgs> Fill(const std::shared_ptr<fw::Entity>& entity, float duration,
                                                     const Any& userData);
    void Clear() override;

    std::shared_ptr<fw::Entity> Entity;
    // Seconds from the show request to the show; 0 for an instance taken from the pool.
    float Duration = 0;
    Any UserData;
};

}  // namespace vornel::fw
