#include "platform/framework/network/LuaEventSubscriptions.h"

#include <algorithm>
#include <vector>

#include "platform/framework/EventComponent.h"

namespace vornel::fw {

namespace {

// What a script subscribed. The event pool owns the handler (its subscription keeps it); the entry only
// watches it, so an entry whose subscription is gone (unsubscribed elsewhere, the pool shut down) expires.
struct Entry {
    std::weak_ptr<Object> events;
    std::int32_t id = 0;
    std::weak_ptr<LuaEventSubscriptions::ScriptHandler> handler;
    EventHandlerId identity;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool SamePool(const Entry& e, const EventComponent& events) {
    auto owner = e.events.lock();
    return owner.get() == &events;
}

std::vector<Entry>::iterator Find(EventComponent& events, std::int32_t id,
                                  const LuaEventSubscriptions::ScriptHandler& handler) {
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return e.handler.expired() || e.events.expired(); });
    return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        if (e.id != id || !SamePool(e, events)) return false;
        auto h = e.handler.lock();
        return h && *h == handler && events.Check(id, e.identity);
    });
}

}  // namespace

bool LuaEventSubscriptions::Subscribe(EventComponent& events, std::int32_t id, const ScriptHandler& handler) {
    if (!handler) return false;
    const auto found = Find(events, id, handler);  // prunes the list first: compare with end() afterwards
    if (found != Entries().end()) return false;
    auto shared = std::make_shared<ScriptHandler>(handler);
    EventHandlerId identity =
        events.Subscribe(id, [shared](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
            if (*shared) (*shared)(std::move(sender), std::move(e));  // nothing once the machine has closed
        });
    if (!identity.IsValid()) return false;
    Entries().push_back(Entry{events.shared_from_this(), id, shared, identity});
    return true;
}

bool LuaEventSubscriptions::Unsubscribe(EventComponent& events, std::int32_t id, const ScriptHandler& handler) {
    auto it = Find(events, id, handler);
    if (it == Entries().end()) return false;
    const EventHandlerId identity = it->identity;
    Entries().erase(it);
    return events.Unsubscribe(id, identity);
}

}  // namespace vornel::fw
