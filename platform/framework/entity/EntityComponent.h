#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/core/Type.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/FrameworkException.h"

namespace vornel {
class SceneObject;
class Transform;
}  // namespace vornel

namespace vornel::fw {

class Entity;
class EntityGroup;
class EventComponent;
class GameEventArgs;
class ResourceComponent;

// The framework's entity manager (registry entry ClientApp.Entity): named entity groups with instance pools, and
// entities shown into them from object templates under ids the caller chooses.
//
// Show. ShowEntity names the id, the logic type (a reflected type deriving from EntityLogic), the template asset
// and the group. When the group's pool holds an unused instance of the asset, the entity is shown during the
// call; otherwise the template loads through the resource manager and the entity is shown in a later frame,
// when it has arrived: the instance is created below the group's holder, an Entity component is put on its root
// unless the template carries one, and a logic of the type is taken from the root or added to it. The logic
// runs OnInit once per logic instance, then OnShow at every show. Every show fires ShowEntitySuccessEventArgs
// (Duration 0 for a pool hit). A template that does not load, is not an object template, cannot be created, or
// whose root cannot take the logic fires ShowEntityFailureEventArgs (the message names the asset) and is
// released. The caller's errors throw FrameworkException: an id already shown or loading (naming the id), a
// group that does not exist (naming the group), an empty asset name, a type that is not an entity logic, no
// resource manager when the template must load, or a shut-down manager. Priority is the caller's load
// priority: templates load in request order, so it changes nothing.
//
// Hide. HideEntity first hides the entity's children (deepest first, in the order they were attached), then
// detaches the entity from its parent, runs OnHide (the object is deactivated), takes the entity out of its group
// and fires HideEntityCompleteEventArgs. In the manager's next update the instance runs OnRecycle, is placed
// below its group's holder and goes back to the pool. Hiding an entity that is still loading cancels the show:
// no event, and its template is released when it arrives. Hiding an id that is neither throws.
//
// Attach. AttachEntity puts a shown child below a node of a shown parent (a path of child names from the parent's
// root, the root when empty or not found, or a transform): a child attached elsewhere is detached first; then
// the child hears OnAttachTo (the base re-parents its object) and the parent OnAttached. DetachEntity runs
// OnDetachFrom on the child (the base moves the object back below its group's holder), then OnDetached on the
// parent. Attaching an entity to itself or to one of its own descendants, or an entity that is not shown,
// throws.
//
// Each frame (Update): recycling of the entities hidden since the last update; entities whose objects others
// destroyed are forgotten (a warning names them); each group's pool release (every InstanceAutoReleaseInterval
// seconds of real time, see EntityGroup); OnUpdate(Time::DeltaTime(), Time::UnscaledDeltaTime()) for every shown
// entity, group by group in the order the groups were added.
//
// Instances live below the object "Entity Instances" under the manager's own object, which holds one object
// "Entity Group - <name>" per group. An exception from a logic's hook passes on to the caller (for a loaded
// template, out of the resource manager's update); the manager's bookkeeping is complete by then. Shutting down
// (or destroying the component) hides every entity with isShutdown true and without events, cancels the loads
// and destroys every instance. Events go to the event component of the registry with this component as sender;
// without one nothing is raised (a warning is logged once). Main thread only.
class EntityComponent : public FrameworkComponent {
public:
    static constexpr const char* kInstanceRootName = "Entity Instances";
    static constexpr const char* kGroupHolderPrefix = "Entity Group - ";

    EntityComponent();
    ~EntityComponent() override;
    const TypeInfo* Type() const override;

    // Groups, in the order they were added.
    int EntityGroupCount() const { return static_cast<int>(groups_.size()); }
    bool HasEntityGroup(const std::string& entityGroupName) const;
    std::shared_ptr<EntityGroup> GetEntityGroup(const std::string& entityGroupName) const;
    std::vector<std::shared_ptr<EntityGroup>> GetAllEntityGroups() const { return groups_; }
    // False (nothing changes) for an empty name or one that exists. Throws FrameworkException for a negative or
    // non-finite setting.
    bool AddEntityGroup(const std::string& entityGroupName, float instanceAutoReleaseInterval, int instanceCapacity,
                        float instanceExpireTime, int instancePriority);

    void ShowEntity(std::int32_t entityId, const TypeInfo& entityLogicType, const std::string& entityAssetName,
                    const std::string& entityGroupName, const Any& userData = {});
    void ShowEntity(std::int32_t entityId, const TypeInfo& entityLogicType, const std::string& entityAssetName,
                    const std::string& entityGroupName, std::int32_t priority, const Any& userData);
    // The logic type by its reflected name (the form Lua uses).
    void ShowEntity(std::int32_t entityId, const std::string& entityLogicTypeName, const std::string& entityAssetName,
                    const std::string& entityGroupName, const Any& userData = {});
    void ShowEntity(std::int32_t entityId, const std::string& entityLogicTypeName, const std::string& entityAssetName,
                    const std::string& entityGroupName, std::int32_t priority, const Any& userData);
    template <class T>
    void ShowEntity(std::int32_t entityId, const std::string& entityAssetName, const std::string& entityGroupName,
                    const Any& userData = {}) {
        const TypeInfo* type = TypeRegistry::Instance().Find<T>();
        if (!type) throw FrameworkException("cannot show entity " + std::to_string(entityId) +
                                            ": its logic type is not reflected");
        ShowEntity(entityId, *type, entityAssetName, entityGroupName, userData);
    }

    // Hides a shown entity, or cancels a loading one. Throws FrameworkException for an id that is neither.
    void HideEntity(std::int32_t entityId) { HideEntity(entityId, Any()); }
    void HideEntity(std::int32_t entityId, const Any& userData);
    // Throws FrameworkException for a null entity or one that is not shown.
    void HideEntity(const std::shared_ptr<fw::Entity>& entity) { HideEntity(entity, Any()); }
    void HideEntity(const std::shared_ptr<fw::Entity>& entity, const Any& userData);

    void AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId) {
        AttachEntity(childEntityId, parentEntityId, std::string(), Any());
    }
    void AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId, const std::string& parentTransformPath) {
        AttachEntity(childEntityId, parentEntityId, parentTransformPath, Any());
    }
    void AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId, const std::string& parentTransformPath,
                      const Any& userData);
    // A null transform is the parent's root.
    void AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId,
                      const std::shared_ptr<Transform>& parentTransform) {
        AttachEntity(childEntityId, parentEntityId, parentTransform, Any());
    }
    void AttachEntity(std::int32_t childEntityId, std::int32_t parentEntityId,
                      const std::shared_ptr<Transform>& parentTransform, const Any& userData);
    // Nothing happens for a child without a parent. Throws FrameworkException for an entity that is not shown.
    void DetachEntity(std::int32_t childEntityId) { DetachEntity(childEntityId, Any()); }
    void DetachEntity(std::int32_t childEntityId, const Any& userData);
    void DetachChildEntities(std::int32_t parentEntityId) { DetachChildEntities(parentEntityId, Any()); }
    void DetachChildEntities(std::int32_t parentEntityId, const Any& userData);

    // Shown entities (loading ones are not; an entity is shown until its OnHide has run).
    int EntityCount() const { return static_cast<int>(entities_.size()); }
    bool HasEntity(std::int32_t entityId) const;
    bool HasEntity(const std::string& entityAssetName) const;
    bool IsLoadingEntity(std::int32_t entityId) const;
    // Null when the id is not shown.
    std::shared_ptr<fw::Entity> GetEntity(std::int32_t entityId) const;
    std::vector<std::shared_ptr<fw::Entity>> GetEntities(const std::string& entityAssetName) const;
    // Group by group in the order the groups were added, each in show order.
    std::vector<std::shared_ptr<fw::Entity>> GetAllLoadedEntities() const;
    // Whether this manager shows the entity now.
    bool IsValidEntity(const std::shared_ptr<fw::Entity>& entity) const;
    // Null when the entity has no parent or is not shown.
    std::shared_ptr<fw::Entity> GetParentEntity(std::int32_t childEntityId) const;
    // In the order they were attached; empty when the entity is not shown.
    std::vector<std::shared_ptr<fw::Entity>> GetChildEntities(std::int32_t parentEntityId) const;

    void Update() override;
    void OnShutdown(ShutdownType shutdownType) override;
    void OnDestroy() override;

private:
    struct Info {
        std::shared_ptr<fw::Entity> entity;
        std::uint64_t serial = 0;
        bool hiding = false;
        bool hasParent = false;
        std::int32_t parentId = 0;
        std::vector<std::int32_t> children;
    };
    struct Loading {
        std::uint64_t serial = 0;
        const TypeInfo* logicType = nullptr;
        std::string entityAssetName;
        std::shared_ptr<EntityGroup> group;
        Any userData;
    };

    const TypeInfo& CheckedLogicType(std::int32_t entityId, const std::string& typeName) const;
    void Show(std::int32_t entityId, const TypeInfo& logicType, const std::string& entityAssetName,
              const std::string& entityGroupName, const Any& userData);
    void LoadSucceeded(std::int32_t entityId, std::uint64_t serial, const std::shared_ptr<Object>& asset,
                       float duration, const std::weak_ptr<ResourceComponent>& resource);
    void LoadFailed(std::int32_t entityId, std::uint64_t serial, const std::string& errorMessage);
    void ShowInstance(std::int32_t entityId, const TypeInfo& logicType, const std::string& entityAssetName,
                      const std::shared_ptr<EntityGroup>& group, const std::shared_ptr<SceneObject>& object,
                      float duration, const Any& userData);
    // Hides without the checks of the public call; isShutdown and the event follow the manager's state.
    void Hide(std::int32_t entityId, const Any& userData);
    void Attach(std::int32_t childEntityId, std::int32_t parentEntityId, const std::shared_ptr<Transform>& node,
                const Any& userData);
    void Detach(std::int32_t childEntityId, const Any& userData);
    Info& Checked(std::int32_t entityId, const char* action);
    std::shared_ptr<SceneObject> InstanceRoot();
    void Fire(const std::shared_ptr<GameEventArgs>& e);
    void RecycleHidden();
    void ForgetDestroyed();
    void Shutdown();

    std::vector<std::shared_ptr<EntityGroup>> groups_;
    std::unordered_map<std::string, std::shared_ptr<EntityGroup>> groupsByName_;
    std::unordered_map<std::int32_t, Info> entities_;
    std::map<std::int32_t, Loading> loading_;
    std::vector<std::shared_ptr<fw::Entity>> recycleQueue_;
    std::vector<std::shared_ptr<fw::Entity>> scratch_;
    Ref<SceneObject> instanceRoot_;
    Ref<EventComponent> eventComponent_;
    const TypeInfo* logicBase_ = nullptr;  // EntityLogic's description, looked up once
    std::uint64_t serial_ = 0;
    bool shutDown_ = false;
    bool warnedNoEventComponent_ = false;
};

}  // namespace vornel::fw
