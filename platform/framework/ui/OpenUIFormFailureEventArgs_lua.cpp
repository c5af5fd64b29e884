/*
 * Makes the failed-open event usable from scripts, with Type finding the description that the
 * reflect function registers.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ui/OpenUIFormFailureEventArgs.h"

namespace vornel::fw {

const TypeInfo* OpenUIFormFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<OpenUIFormFailureEventArgs>();
}

void ReflectOpenUIFormFailureEventArgs() {
    using E = OpenUIFormFailureEventArgs;
    // The field names given here are what scripts read, so renaming one breaks them even though
    // the C++ code still compiles. The Base entry ties the event to GameEventArgs.
    TypeBuilder<E>("OpenUIFormFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("UIFormAssetName", &E::UIFormAssetName)
        .Field("UIGroupName", &E::UIGroupName)
        .Field("PauseCoveredUIForm", &E::PauseCoveredUIForm)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
