/*
 * Declares the record that tells which request failed and why; its public fields hold their
 * defaults until Fill sets them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A web request failed: transport error, non-2xx status, oversized response or unusable URI.
class WebRequestFailureEventArgs final : public GameEventArgs {
public:
    // The id belongs to the class: EventId gives it without a record at hand, and Id returns the
    // same number through a GameEventArgs reference.
    static int EventId() { return EventIdOf<WebRequestFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<WebRequestFailureEventArgs> Fill(std::int32_t serialId, const std::string& webRequestUri,
                                                     const std::string& errorMessage, const Any& userData);
    void Clear() override;

    std::int32_t SerialId = 0;
    std::string WebRequestUri;
    std::string ErrorMessage;
    Any UserData;
};

}  // namespace vornel::fw
