/*
 * Registers the native form component with the reflection registry, so that scripts can open and
 * close forms. Type() only looks the description up, so ReflectUINativeComponent has to run before
 * there is one to find.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/ui/UINativeComponent.h"

namespace vornel::game {

const TypeInfo* UINativeComponent::Type() const { return TypeRegistry::Instance().Find<UINativeComponent>(); }

void ReflectUINativeComponent() {
    using N = UINativeComponent;
    TypeBuilder<N>("UINativeComponent")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("UIGroup", &N::UIGroup, false)
        .Field("m_ID", &N::m_ID, false)
        .Method("OpenUIForm", &N::OpenUIForm)
        .Method("CloseUIForm", &N::CloseUIForm);
}

}  // namespace vornel::game
