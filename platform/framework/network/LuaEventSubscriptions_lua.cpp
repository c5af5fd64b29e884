#include "platform/engine/ReflectionHelpers.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/network/LuaEventSubscriptions.h"

namespace vornel::fw {

// The framework library has no Lua binding; this one does, so it gives EventComponent its two members
// for scripts.
void ReflectLuaEventSubscriptions() {
    using S = LuaEventSubscriptions;
    TypeInfo& events = TypeBuilder<EventComponent>("EventComponent").Info();
    if (events.FindMethod("Subscribe")) return;
    reflection::Method<EventComponent, bool, std::int32_t, const S::ScriptHandler&>(
        events, "Subscribe", [](EventComponent& e, std::int32_t id, const S::ScriptHandler& handler) {
            return S::Subscribe(e, id, handler);
        });
    reflection::Method<EventComponent, bool, std::int32_t, const S::ScriptHandler&>(
        events, "Unsubscribe", [](EventComponent& e, std::int32_t id, const S::ScriptHandler& handler) {
            return S::Unsubscribe(e, id, handler);
        });
}

}  // namespace vornel::fw
