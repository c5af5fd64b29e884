#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/framework/resource/AssetInstancePool.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {

class Entity;

// A named set of shown entities with its own instance pool and its holder object, below which the group's
// instances are created and kept while pooled. The entity manager owns the groups and changes their entities;
// everyone else reads them. Main thread only.
//
// Pool settings: every InstanceAutoReleaseInterval seconds (real time) the pool releases the unused instances
// unused for InstanceExpireTime seconds, and then, while it holds more than InstanceCapacity instances, the
// unused ones unused longest; an instance coming back to a pool that is over capacity is released at once. A
// negative or non-finite setting throws FrameworkException; a lower capacity or expire time releases at once
// what it allows. InstancePriority is kept for callers; releases do not depend on it.
class EntityGroup final : public Object {
public:
    EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity, float instanceExpireTime,
                int instancePriority, std::shared_ptr<SceneObject> holder);
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    float InstanceAutoReleaseInterval() const { return instanceAutoReleaseInterval_; }
    void SetInstanceAutoReleaseInterval(float seconds);
    int InstanceCapacity() const { return pool_.Capacity(); }
    void SetInstanceCapacity(int capacity);
    float InstanceExpireTime() const { return pool_.ExpireTime(); }
    void SetInstanceExpireTime(float seconds);
    int InstancePriority() const { return instancePriority_; }
    void SetInstancePriority(int priority) { instancePriority_ = priority; }
    // Instances the pool holds, shown or not, and those of them that are pooled (not shown).
    int InstanceCount() const { return pool_.Count(); }
    int UnusedInstanceCount() const { return pool_.UnusedCount(); }

    // Shown entities, in the order they were shown.
    int EntityCount() const { return static_cast<int>(entities_.size()); }
    bool HasEntity(std::int32_t entityId) const;
    bool HasEntity(const std::string& entityAssetName) const;
    std::shared_ptr<fw::Entity> GetEntity(std::int32_t entityId) const;
    // The first shown entity of the asset; null when none.
    std::shared_ptr<fw::Entity> GetEntity(const std::string& entityAssetName) const;
    std::vector<std::shared_ptr<fw::Entity>> GetEntities(const std::string& entityAssetName) const;
    std::vector<std::shared_ptr<fw::Entity>> GetAllEntities() const { return entities_; }

    // The object the group's instances are placed below; null once destroyed.
    std::shared_ptr<SceneObject> Holder() const;

private:
    friend class EntityComponent;

    void AddEntity(const std::shared_ptr<fw::Entity>& entity) { entities_.push_back(entity); }
    void RemoveEntity(const fw::Entity& entity);
    // Counts real time; releases the pool when the interval has passed.
    void Tick(float realElapseSeconds, float now);

    std::string name_;
    float instanceAutoReleaseInterval_;
    int instancePriority_;
    float autoReleaseTime_ = 0;
    Ref<SceneObject> holder_;
    std::vector<std::shared_ptr<fw::Entity>> entities_;
    AssetInstancePool pool_;
};

}  // namespace vornel::fw
