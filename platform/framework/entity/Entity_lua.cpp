/*
 * Describes the Entity component to the type registry, with a constructor and the properties
 * scripts read.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/EntityLogic.h"

namespace vornel::fw {

void ReflectEntity() {
    using E = Entity;
    // The properties are given getters without setters, so this description offers no way to
    // assign them.
    TypeBuilder<E>("Entity")
        .Base<Component>()
        .Constructor<>()
        .Property("Id", &E::Id)
        .Property("EntityAssetName", &E::EntityAssetName)
        .Property("EntityGroup", &E::GetEntityGroup)
        .Property("Logic", &E::Logic)
        .Property("Handle", &E::Handle);
}

}  // namespace vornel::fw
