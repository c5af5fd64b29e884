#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// Routes the web-request manager's start, success and failure events to the callbacks of a WebRequestEvent
// travelling as the request's user data. Requests with any other user data pass untouched. It subscribes
// when it starts and stays subscribed for the event pool's life.
class WebRequestEventRegister : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;
    void Start() override;

private:
    bool subscribed_ = false;
};

}  // namespace vornel::game
