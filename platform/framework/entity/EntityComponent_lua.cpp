/*
 * Describes the entity manager component to the type registry, which is how scripts reach it. One
 * function builds the description in a single chain: base type, constructor, group calls, show and
 * hide, attach and detach, then the lookups. Several overloads can share one registered name, each
 * picked out by a cast. RegisterEntityManagerTypes runs the function last, after the entity, group
 * and event types have been described.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Transform.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::fw {

// The address of an overloaded method has no single type, so each static_cast spells out the exact
// signature, const included; changing such a parameter in the class stops the build here.
// Overloads of one name differ in argument count or type: HideEntity is registered four times, for
// an id or an entity pointer, each with and without user data, and the third argument of
// AttachEntity is either a string or a transform. A method bound without a cast needs one as soon
// as it gains a second overload.
void ReflectEntityComponent() {
    using C = EntityComponent;
    using Id = std::int32_t;
    using Name = const std::string&;
    using UserData = const Any&;
    using EntityPtr = const std::shared_ptr<Entity>&;
    using TransformPtr = const std::shared_ptr<Transform>&;
    // Lua names the logic type by its reflected name. The show forms take 5 and 6 arguments (user data last, nil
    // allowed), so the entity helpers can add shorter forms of their own.
    TypeBuilder<C>("EntityComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Property("EntityGroupCount", &C::EntityGroupCount)
        .Method("HasEntityGroup", &C::HasEntityGroup)
        .Method("GetEntityGroup", &C::GetEntityGroup)
        .Method("GetAllEntityGroups", &C::GetAllEntityGroups)
        .Method("AddEntityGroup", &C::AddEntityGroup)
        .Method("ShowEntity", static_cast<void (C::*)(Id, Name, Name, Name, UserData)>(&C::ShowEntity))
        .Method("ShowEntity", static_cast<void (C::*)(Id, Name, Name, Name, Id, UserData)>(&C::ShowEntity))
        .Method("HideEntity", static_cast<void (C::*)(Id)>(&C::HideEntity))
        .Method("HideEntity", static_cast<void (C::*)(Id, UserData)>(&C::HideEntity))
        .Method("HideEntity", static_cast<void (C::*)(EntityPtr)>(&C::HideEntity))
        .Method("HideEntity", static_cast<void (C::*)(EntityPtr, UserData)>(&C::HideEntity))
        .Method("AttachEntity", static_cast<void (C::*)(Id, Id)>(&C::AttachEntity))
        .Method("AttachEntity", static_cast<void (C::*)(Id, Id, Name)>(&C::AttachEntity))
        .Method("AttachEntity", static_cast<void (C::*)(Id, Id, TransformPtr)>(&C::AttachEntity))
        .Method("AttachEntity", static_cast<void (C::*)(Id, Id, Name, UserData)>(&C::AttachEntity))
        .Method("AttachEntity", static_cast<void (C::*)(Id, Id, TransformPtr, UserData)>(&C::AttachEntity))
        .Method("DetachEntity", static_cast<void (C::*)(Id)>(&C::DetachEntity))
        .Method("DetachEntity", static_cast<void (C::*)(Id, UserData)>(&C::DetachEntity))
        .Method("DetachChildEntities", static_cast<void (C::*)(Id)>(&C::DetachChildEntities))
        .Method("DetachChildEntities", static_cast<void (C::*)(Id, UserData)>(&C::DetachChildEntities))
        .Property("EntityCount", &C::EntityCount)
        .Method("HasEntity", static_cast<bool (C::*)(Id) const>(&C::HasEntity))
        .Method("HasEntity", static_cast<bool (C::*)(Name) const>(&C::HasEntity))
        .Method("IsLoadingEntity", &C::IsLoadingEntity)
        .Method("GetEntity", &C::GetEntity)
        .Method("GetEntities", &C::GetEntities)
        .Method("GetAllLoadedEntities", &C::GetAllLoadedEntities)
        .Method("IsValidEntity", &C::IsValidEntity)
        .Method("GetParentEntity", &C::GetParentEntity)
        .Method("GetChildEntities", &C::GetChildEntities);
}

}  // namespace vornel::fw
