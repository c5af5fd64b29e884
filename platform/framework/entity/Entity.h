#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel {
class SceneObject;
class Transform;
}  // namespace vornel

namespace vornel::fw {

class EntityGroup;
class EntityLogic;

// The component the entity manager puts on the root object of every entity instance (a template may carry it
// already): who the entity is (id, asset, group) and the logic it drives. The manager calls the hooks below,
// which forward to the logic; nobody else does. A pooled instance keeps the id, asset and group of its last show;
// EntityComponent::IsValidEntity tells whether it is shown now.
class Entity final : public Component {
public:
    const TypeInfo* Type() const override;

    std::int32_t Id() const { return id_; }
    const std::string& EntityAssetName() const { return entityAssetName_; }
    // The group the entity was shown into; null before the first show.
    std::shared_ptr<EntityGroup> GetEntityGroup() const;
    std::shared_ptr<EntityLogic> Logic() const;
    // The entity's scene object; null once destroyed.
    std::shared_ptr<SceneObject> Handle() const;

private:
    friend class EntityComponent;

    // Takes the show's facts and makes sure the object carries a logic of the type (a component of it or of a
    // subclass; a logic of another type is destroyed and one of the type added). Returns the logic, or null with
    // the reason in `error`.
    std::shared_ptr<EntityLogic> Prepare(std::int32_t entityId, const std::string& entityAssetName,
                                         const std::shared_ptr<EntityGroup>& entityGroup, const TypeInfo& logicType,
                                         std::string& error);
    // OnInit when the logic has not heard it yet, then OnShow.
    void OnShow(const Any& userData);
    void OnHide(bool isShutdown, const Any& userData);
    void OnRecycle();
    void OnAttached(const Entity& childEntity, const std::shared_ptr<Transform>& parentTransform, const Any& userData);
    void OnDetached(const Entity& childEntity, const Any& userData);
    void OnAttachTo(const Entity& parentEntity, const std::shared_ptr<Transform>& parentTransform,
                    const Any& userData);
    void OnDetachFrom(const Entity& parentEntity, const Any& userData);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);

    std::int32_t id_ = 0;
    std::string entityAssetName_;
    std::weak_ptr<EntityGroup> entityGroup_;
    // The logic is held strongly: the hot path runs through it every frame.
    std::shared_ptr<EntityLogic> logic_;
    bool logicInitialized_ = false;
};

}  // namespace vornel::fw
