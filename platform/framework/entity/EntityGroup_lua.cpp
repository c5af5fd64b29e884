/*
 * Describes EntityGroup to the type registry so that scripts can read a group, change its pool
 * settings and look up its shown entities.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

// HasEntity and GetEntity are registered twice, by id and by asset name, and the casts choose
// between the two.
void ReflectEntityGroup() {
    using G = EntityGroup;
    using Id = std::int32_t;
    using Name = const std::string&;
    // No constructor is registered, since the entity manager makes the groups. Properties with a
    // second function go through the checked setters, so a negative capacity set this way throws
    // as it does in C++.
    TypeBuilder<G>("EntityGroup")
        .Property("Name", &G::Name)
        .Property("InstanceAutoReleaseInterval", &G::InstanceAutoReleaseInterval, &G::SetInstanceAutoReleaseInterval)
        .Property("InstanceCapacity", &G::InstanceCapacity, &G::SetInstanceCapacity)
        .Property("InstanceExpireTime", &G::InstanceExpireTime, &G::SetInstanceExpireTime)
        .Property("InstancePriority", &G::InstancePriority, &G::SetInstancePriority)
        .Property("InstanceCount", &G::InstanceCount)
        .Property("UnusedInstanceCount", &G::UnusedInstanceCount)
        .Property("EntityCount", &G::EntityCount)
        .Property("Holder", &G::Holder)
        .Method("HasEntity", static_cast<bool (G::*)(Id) const>(&G::HasEntity))
        .Method("HasEntity", static_cast<bool (G::*)(Name) const>(&G::HasEntity))
        .Method("GetEntity", static_cast<std::shared_ptr<Entity> (G::*)(Id) const>(&G::GetEntity))
        .Method("GetEntity", static_cast<std::shared_ptr<Entity> (G::*)(Name) const>(&G::GetEntity))
        .Method("GetEntities", &G::GetEntities)
        .Method("GetAllEntities", &G::GetAllEntities);
}

}  // namespace vornel::fw
