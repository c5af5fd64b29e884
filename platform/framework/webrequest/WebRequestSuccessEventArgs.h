/*
 * Declares the record that carries a successful answer; the body is private and is set through
 * Fill, while the other fields are public.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventIdOf.h"
#include "platform/framework/GameEventArgs.h"

namespace vornel::fw {

// A web request answered with a 2xx status; carries the response body.
class WebRequestSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<WebRequestSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    const TypeInfo* Type() const override;

    std::shared_ptr<WebRequestSuccessEventArgs> Fill(std::int32_t serialId, const std::string& webRequestUri,
                                                     Bytes webResponseBytes, const Any& userData);
    void Clear() override;

    // The reference points into this record and its content goes with the next Clear or Fill, so a
    // caller that needs the bytes for longer must copy them.
    const Bytes& GetWebResponseBytes() const { return webResponseBytes_; }

    std::int32_t SerialId = 0;
    std::string WebRequestUri;
    Any UserData;

private:
    Bytes webResponseBytes_;
};

}  // namespace vornel::fw
