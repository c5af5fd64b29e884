/*
 * Describes UiComponent to the reflection system, so that scripts can create components and work
 * with their children, controllers, transitions and drop listeners. One builder chain binds
 * members by pointer; the calls after it add members through captureless lambdas, which fix the
 * argument list of each form a script may use. Nothing is stored here: the entries only forward to
 * the component they are called on.
 */
#include <cstdint>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiTransition.h"

namespace vornel::ui {

void ReflectUiComponent() {
    using C = UiComponent;
    using Obj = std::shared_ptr<UiObject>;
    auto b = TypeBuilder<C>("UiComponent");
    // Properties given a getter alone, such as numChildren and controllers, have no setter for a
    // script to reach; opaque and batching pass both.
    b.Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("numChildren", &C::NumChildren)
        .Property("opaque", &C::Opaque, &C::SetOpaque)
        .Property("batching", &C::Batching, &C::SetBatching)
        .Property("controllers", &C::Controllers)
        .Property("transitions", &C::Transitions)
        .Method("AddChild", &C::AddChild)
        .Method("AddChildAt", &C::AddChildAt)
        .Method("GetChild", &C::GetChild)
        .Method("GetChildAt", &C::GetChildAt)
        .Method("GetChildIndex", &C::GetChildIndex)
        .Method("SetChildIndex", &C::SetChildIndex)
        .Method("GetChildren", &C::Children)
        .Method("GetController", &C::GetController)
        .Method("GetControllerAt", &C::GetControllerAt)
        .Method("AddController", &C::AddController)
        .Method("RemoveController", &C::RemoveController)
        .Method("GetTransition", &C::GetTransition)
        .Method("GetTransitionAt", &C::GetTransitionAt)
        .Method("AddTransition", &C::AddTransition)
        .Method("HasDropListeners", &C::HasDropListeners);
    // A reference to the type record that the builder fills, so the lambda entries below join the
    // same type as the chain above.
    TypeInfo& info = b.Info();
    // The short form leaves the dispose choice to UiComponent; the form after it shares the name
    // and differs by the extra bool.
    reflection::Method<C, Obj, Obj>(info, "RemoveChild", [](C& c, const Obj& o) { return c.RemoveChild(o); });
    reflection::Method<C, Obj, Obj, bool>(info, "RemoveChild",
                                          [](C& c, const Obj& o, bool dispose) { return c.RemoveChild(o, dispose); });
    // Same pairing as RemoveChild, with the child chosen by index.
    reflection::Method<C, Obj, int>(info, "RemoveChildAt", [](C& c, int i) { return c.RemoveChildAt(i); });
    reflection::Method<C, Obj, int, bool>(info, "RemoveChildAt",
                                          [](C& c, int i, bool dispose) { return c.RemoveChildAt(i, dispose); });
    // The C++ method takes a raw pointer, so the shared pointer is unwrapped for the call only; an
    // empty one arrives as nullptr.
    reflection::Method<C, bool, Obj>(info, "IsAncestorOf", [](C& c, const Obj& o) { return c.IsAncestorOf(o.get()); });
    // Three forms share this name, with zero, two or three arguments; each passes on just what the
    // script gave.
    reflection::Method<C, void>(info, "RemoveChildren", [](C& c) { c.RemoveChildren(); });
    // Here b is the first int argument, not the builder of the same name outside the lambda.
    reflection::Method<C, void, int, int>(info, "RemoveChildren", [](C& c, int b, int e) { c.RemoveChildren(b, e); });
    reflection::Method<C, void, int, int, bool>(info, "RemoveChildren",
                                                [](C& c, int b, int e, bool d) { c.RemoveChildren(b, e, d); });
    // Naming the Callback type selects the form whose listener receives the event context. The
    // 64-bit result is handed back to the script.
    reflection::Method<C, std::int64_t, UiEventListener::Callback>(
        info, "AddDropListener", [](C& c, const UiEventListener::Callback& f) { return c.AddDropListener(f); });
    reflection::ReadOnly<C, std::shared_ptr<DisplayContainer>>(info, "container", [](C& c) { return c.Container(); });
    reflection::ReadOnly<C, std::shared_ptr<UiEventListener>>(info, "onDrop", [](C& c) { return c.OnDropPtr(); });
}

}  // namespace vornel::ui
