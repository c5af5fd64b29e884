#pragma once

#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel {
class Transform;
}

namespace vornel::fw {

class Entity;

// Base of every entity logic: the component on an entity instance's root object that the entity manager drives.
// Reflected as "EntityLogicBase" (the game's Lua-driven logic is "EntityLogic"). Subclasses override the hooks
// and call the base version. The manager calls them in this order:
//   OnInit(userData)                      once per logic instance, at its first show, before OnShow
//   OnShow(userData)                      at every show (Available becomes true, the object visible)
//   OnUpdate(elapse, realElapse)          every frame while shown
//   OnAttachTo(parent, transform, data)   this entity was attached below the parent's node (the base re-parents
//                                         the object there, keeping its world placement); then the parent hears
//   OnAttached(child, transform, data)    a child entity has been attached to this one
//   OnDetachFrom(parent, data)            this entity was detached (the base puts the object back below its
//                                         group's holder); then the parent hears
//   OnDetached(child, data)               a child entity was detached from this one
//   OnHide(isShutdown, userData)          at every hide, after the children were hidden and this entity was
//                                         detached (the object is deactivated, Available becomes false)
//   OnRecycle()                           in the manager's next update, when the instance goes back to its pool
class EntityLogic : public Component {
public:
    const TypeInfo* Type() const override;

    // The entity component of the same object; set at OnInit, null before.
    std::shared_ptr<fw::Entity> GetEntity() const;
    // The name of the entity's object.
    std::string Name() const { return Component::Name(); }
    // True from OnShow until OnHide.
    bool Available() const { return available_; }
    bool Visible() const { return available_ && visible_; }
    // Shows or hides the object (InternalSetVisible); an entity that is not shown only logs a warning.
    void SetVisible(bool visible);
    // The object's transform, taken at OnInit.
    std::shared_ptr<Transform> CachedTransform() const;

protected:
    friend class Entity;

    virtual void OnInit(const Any& userData);
    virtual void OnRecycle() {}
    virtual void OnShow(const Any& userData);
    virtual void OnHide(bool isShutdown, const Any& userData);
    virtual void OnAttached(const std::shared_ptr<EntityLogic>& /*childEntity*/,
                            const std::shared_ptr<Transform>& /*parentTransform*/, const Any& /*userData*/) {}
    virtual void OnDetached(const std::shared_ptr<EntityLogic>& /*childEntity*/, const Any& /*userData*/) {}
    virtual void OnAttachTo(const std::shared_ptr<EntityLogic>& parentEntity,
                            const std::shared_ptr<Transform>& parentTransform, const Any& userData);
    virtual void OnDetachFrom(const std::shared_ptr<EntityLogic>& parentEntity, const Any& userData);
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // Makes the entity visible or not; the base activates or deactivates the entity's object.
    virtual void InternalSetVisible(bool visible);

private:
    Ref<fw::Entity> entity_;
    std::weak_ptr<Transform> cachedTransform_;
    bool available_ = false;
    bool visible_ = false;
};

}  // namespace vornel::fw
