/*
 * Adds the event listener class to the reflection registry, so that reflected calls can subscribe,
 * unsubscribe and fire events. The builder takes the members it can bind by pointer, and the
 * overloaded or callback-taking ones are then added to the same type info through lambdas.
 */
#include <cstdint>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiEventListener.h"

namespace vornel::ui {

void ReflectUiEventListener() {
    using L = UiEventListener;
    using Callback = L::Callback;
    auto b = TypeBuilder<L>("UiEventListener");
    b.Property("type", &L::EventType)
        .Property("isEmpty", &L::IsEmpty)
        .Property("count", &L::Count)
        .Method("Clear", &L::Clear);
    TypeInfo& info = b.Info();
    reflection::Method<L, std::int64_t, Callback>(info, "Add", [](L& l, const Callback& f) { return l.Add(f); });
    // Remove is registered twice, by callback and by 64-bit number; the parameter type of each
    // lambda picks the C++ overload.
    reflection::Method<L, bool, Callback>(info, "Remove", [](L& l, const Callback& f) { return l.Remove(f); });
    reflection::Method<L, bool, std::int64_t>(info, "Remove", [](L& l, std::int64_t id) { return l.Remove(id); });
    reflection::Method<L, std::int64_t, Callback>(info, "Set", [](L& l, const Callback& f) { return l.Set(f); });
    reflection::Method<L, std::shared_ptr<UiEventContext>>(info, "Call", [](L& l) { return l.Call(); });
    reflection::Method<L, std::shared_ptr<UiEventContext>, Any>(info, "Call",
                                                                [](L& l, const Any& data) { return l.Call(data); });
}

}  // namespace vornel::ui
