#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/engine/camera/Ray.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/TriggerQuery.h"

namespace vornel {

class Collider;
class SceneObject;

// The running engine's collision world: one collision object of the collision library per active and enabled
// collider, kept at its collider's pose and scaled shape, in a bounding-volume tree for the queries. Each fixed
// step it takes the transforms and reports trigger contacts; after Update in every frame it takes the transforms.
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // The running engine's world (made on first use).
    static CollisionWorld& Current();
    // The world a collider is in; null when it is in none.
    static CollisionWorld* Of(const Collider& collider);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkChanged(Collider& collider);

    // Takes every collider's pose and shape; true when anything moved.
    bool SyncAll();

    struct Filter {
        std::int32_t layerMask = ~0;
        bool triggers = true;
    };
    Filter MakeFilter(std::int32_t layerMask, TriggerQuery triggers) const;
    bool Raycast(const Ray& ray, float maxDistance, const Filter& filter, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, const Filter& filter);
    // Colliders the shape (at the pose) touches, in the order they joined the world.
    std::vector<std::shared_ptr<Collider>> Overlap(btCollisionShape& shape, const btTransform& pose,
                                                   const Filter& filter);
    // One collider alone.
    bool RaycastOne(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit* hit);
    // The world box of a collider in the world; false when it is not in the world.
    bool WorldBox(const Collider& collider, Vector3& min, Vector3& max) const;

    // Trigger contacts of one fixed step.
    void StepTriggers();
    // The pointer's messages of one frame (PointerListener).
    void PointerPass();

    bool autoSync = false;
    bool queriesIncludeTriggers = true;
    std::array<std::uint32_t, 32> ignoredLayers{};  // bit j of entry i: layers i and j ignore each other

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

    struct Entry;

private:
    void Sync(Entry& e);
    void SyncChanged();
    void BeforeQuery();
    bool Accepts(const Entry& e, const Filter& filter) const;

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btNullPairCache pairCache_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> changed_;
    std::int64_t nextId_ = 1;
    bool treeStale_ = false;

    struct Contact {
        std::shared_ptr<Collider> a;
        std::shared_ptr<Collider> b;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, Contact> contacts_;
    std::shared_ptr<Collider> hovered_;  // the collider under the pointer
    std::shared_ptr<Collider> pressed_;  // the collider the button went down on
};

}  // namespace vornel
