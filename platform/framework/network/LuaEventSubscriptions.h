#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "platform/framework/GameEventArgs.h"
#include "platform/luabind/Handler.h"

namespace vornel::fw {

class EventComponent;

// Scripts' subscriptions to the framework's event pool, bound as EventComponent's Subscribe and
// Unsubscribe (ClientApp.Event:Subscribe(NetworkConnectedEventArgs.EventId, f)). The handler gets the sender
// and the record; the record goes back to the reference pool after the dispatch, so a script must not keep
// it. A function is subscribed to an id once: two handlers are the same when they hold the same Lua
// function. Main thread only.
class LuaEventSubscriptions {
public:
    using ScriptHandler = lua::Handler<void(std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>)>;

    // False when the function is subscribed to the id already, or the handler is empty.
    static bool Subscribe(EventComponent& events, std::int32_t id, const ScriptHandler& handler);
    // False when the function is not subscribed to the id.
    static bool Unsubscribe(EventComponent& events, std::int32_t id, const ScriptHandler& handler);
};

}  // namespace vornel::fw
