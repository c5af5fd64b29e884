/*
 * Describes BaseComponent to the reflection registry. The properties are bound to the setters, so
 * writing FrameRate or GameSpeed by name also reaches the engine.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/BaseComponent.h"

namespace vornel::fw {

void ReflectBaseComponent() {
    TypeBuilder<BaseComponent>("BaseComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Property("EditorResourceMode", &BaseComponent::EditorResourceMode, &BaseComponent::SetEditorResourceMode)
        .Property("FrameRate", &BaseComponent::FrameRate, &BaseComponent::SetFrameRate)
        .Property("GameSpeed", &BaseComponent::GameSpeed, &BaseComponent::SetGameSpeed)
        .Method("Shutdown", &BaseComponent::Shutdown);
}

}  // namespace vornel::fw
