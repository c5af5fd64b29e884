/*
 * Describes the window event to the type registry, so that scripts can read what Fill stored; Type
 * fetches that description by C++ class.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiObject.h"
#include "src/ui/GetOrCreateWindowEventArgs.h"

namespace vornel::game {

const TypeInfo* GetOrCreateWindowEventArgs::Type() const {
    return TypeRegistry::Instance().Find<GetOrCreateWindowEventArgs>();
}

// The description follows the class member by member: a field added to the event stays unknown to
// scripts until it is listed here as well.
void ReflectGetOrCreateWindowEventArgs() {
    using E = GetOrCreateWindowEventArgs;
    TypeBuilder<E>("GetOrCreateWindowEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Method("Id", &E::Id)
        .Field("SerialId", &E::SerialId, false)
        .Field("GroupName", &E::GroupName, false)
        .Field("UIAssetName", &E::UIAssetName, false)
        .Field("WindowName", &E::WindowName, false)
        .Field("Window", &E::Window, false)
        .Field("UserData", &E::UserData, false)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game
