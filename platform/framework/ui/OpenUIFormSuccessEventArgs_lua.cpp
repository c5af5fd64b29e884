/*
 * Describes the success event to the reflection layer through TypeBuilder, with its base class,
 * its fields and the Fill and Clear calls, while Type() looks the entry up in the registry on each
 * call instead of caching it.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"
#include "platform/framework/ui/UIForm.h"

namespace vornel::fw {

const TypeInfo* OpenUIFormSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<OpenUIFormSuccessEventArgs>();
}

void ReflectOpenUIFormSuccessEventArgs() {
    using E = OpenUIFormSuccessEventArgs;
    TypeBuilder<E>("OpenUIFormSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("UIForm", &E::UIForm)
        .Field("Duration", &E::Duration)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
