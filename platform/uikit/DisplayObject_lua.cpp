/*
 * Registers the display node's constructors, properties and methods under string names through one
 * type builder; "parent", "gOwner" and "isDisposed" are given a getter and no setter.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

void ReflectDisplayObject() {
    using D = DisplayObject;
    auto b = TypeBuilder<D>("DisplayObject");
    b.Constructor<>()
        .Constructor<std::string>()
        .Property("name", &D::Name, &D::SetName)
        .Property("parent", &D::Parent)
        .Property("gOwner", &D::Owner)
        .Property("visible", &D::Visible, &D::SetVisible)
        .Property("isDisposed", &D::IsDisposed)
        .Method("RemoveFromParent", &D::RemoveFromParent)
        .Method("Dispose", &D::Dispose);
    // Reading this can change the tree of scene objects, because GameObject() makes a host that
    // does not exist yet.
    reflection::ReadOnly<D, std::shared_ptr<SceneObject>>(b.Info(), "gameObject", [](D& d) { return d.GameObject(); });
}

}  // namespace vornel::ui
