/*
 * Registers Component for reflection, binding its getters and routine-stopping methods by name; of
 * the properties, only enabled gets a setter.
 */
#include "platform/engine/Component.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel {

void ReflectComponent() {
    auto b = TypeBuilder<Component>("Component");
    b.Property("enabled", &Component::Enabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Property("name", &Component::Name)
        .Property("sceneObject", &Component::GetSceneObject)
        .Property("transform", &Component::GetTransform)
        .Method("StopAllRoutines", &Component::StopAllRoutines)
        .Method("StopRoutine", &Component::StopRoutine);
    // Looks up a sibling by type name through the owning object, since the member GetComponent is
    // a template chosen at compile time. An unattached or destroyed component yields null.
    reflection::Method<Component, std::shared_ptr<Component>, std::string>(
        b.Info(), "GetComponent", [](Component& c, const std::string& type) {
            auto owner = c.GetSceneObject();
            return owner ? owner->GetComponent(type) : nullptr;
        });
}

}  // namespace vornel
