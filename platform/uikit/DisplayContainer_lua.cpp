/*
 * Describes DisplayContainer to reflection, on top of DisplayObject, so that scripts can create
 * containers and edit their children. Methods are bound unchanged, and nothing here shifts
 * indices, which count from 0 in C++.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/uikit/DisplayContainer.h"

namespace vornel::ui {

void ReflectDisplayContainer() {
    using C = DisplayContainer;
    using Node = std::shared_ptr<DisplayObject>;
    auto b = TypeBuilder<C>("DisplayContainer");
    b.Base<DisplayObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("numChildren", &C::NumChildren)
        .Method("GetChildAt", &C::GetChildAt)
        .Method("GetChildIndex", &C::GetChildIndex)
        .Method("Contains", &C::Contains)
        .Method("AddChild", &C::AddChild)
        .Method("AddChildAt", &C::AddChildAt)
        .Method("RemoveChildAt", &C::RemoveChildAt);
    reflection::Method<C, Node, Node>(b.Info(), "RemoveChild", [](C& c, const Node& n) { return c.RemoveChild(n); });
}

}  // namespace vornel::ui
