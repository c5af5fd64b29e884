/*
 * Registers the two video event types for scripts through one template, so both offer the same
 * count, Clear, Add and Remove. Remove has two overloads, told apart by the argument: an id or a
 * Lua function.
 */
#include <cstdint>
#include <string>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/video/VideoEvent.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/luabind/Handler.h"

namespace vornel {
namespace {

// Add(fn) -> id, Remove(id), Remove(fn) (the handler that holds the same Lua function), Clear(), count.
template <class... Args>
void ReflectEvent(const std::string& name) {
    using E = VideoEvent<Args...>;
    using Handler = typename E::Handler;
    using LuaHandler = lua::Handler<void(Args...)>;
    auto b = TypeBuilder<E>(name);
    b.Property("count", &E::Count).Method("Clear", &E::Clear);
    TypeInfo& info = b.Info();
    reflection::Method<E, std::int64_t, Handler>(info, "Add", [](E& e, const Handler& h) { return e.Add(h); });
    reflection::Method<E, bool, std::int64_t>(info, "Remove", [](E& e, std::int64_t id) { return e.Remove(id); });
    reflection::Method<E, bool, LuaHandler>(info, "Remove", [](E& e, const LuaHandler& fn) {
        return e.RemoveIf([&fn](std::int64_t, const Handler& h) {
            // target gives null for a handler that wraps another kind of callable, so those are
            // passed over. RemoveIf stops at the first match: a function added twice needs two
            // removals.
            const auto* held = h.template target<LuaHandler>();
            return held && *held == fn;
        });
    });
}

}  // namespace

void ReflectVideoEvent() {
    ReflectEvent<const std::shared_ptr<VideoPlayer>&>("VideoPlayerEvent");
    ReflectEvent<const std::shared_ptr<VideoPlayer>&, const std::string&>("VideoErrorEvent");
}

}  // namespace vornel
