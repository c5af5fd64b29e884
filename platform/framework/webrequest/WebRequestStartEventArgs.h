/*
 * Declares the record that names a request whose transfer has started, along with the caller's
 * user data.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A web request's transfer has begun.
class WebRequestStartEventArgs final : public GameEventArgs {
public:
    // One id for the class, the same from the static EventId as from the virtual Id, so it can be
    // had with or without a record.
    static int EventId() { return EventIdOf<WebRequestStartEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<WebRequestStartEventArgs> Fill(std::int32_t serialId, const std::string& webRequestUri,
                                                   const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string WebRequestUri;
    Any UserData;
};

}  // namespace vornel::fw
