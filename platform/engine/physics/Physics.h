#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/engine/camera/Ray.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/physics/TriggerQuery.h"

namespace vornel {

class Collider;

// Queries against the running engine's collision world. Layer masks select the layers of the colliders' objects;
// rays that start inside a collider do not hit it; a ray's length is at most kMaxRayDistance.
class Physics {
public:
    static constexpr std::int32_t kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxRayDistance = 1.0e6f;

    // The nearest hit within maxDistance; false (and `hit` unchanged) when there is none.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::int32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Default);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, std::int32_t layerMask = kAllLayers,
                        TriggerQuery triggers = TriggerQuery::Default);
    // Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              std::int32_t layerMask = kAllLayers,
                                              TriggerQuery triggers = TriggerQuery::Default);
    // Colliders touching or inside the sphere / box, in the order they joined the world.
    static std::vector<std::shared_ptr<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                                std::int32_t layerMask = kAllLayers,
                                                                TriggerQuery triggers = TriggerQuery::Default);
    static bool CheckSphere(const Vector3& center, float radius, std::int32_t layerMask = kAllLayers,
                            TriggerQuery triggers = TriggerQuery::Default);
    static std::vector<std::shared_ptr<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                             const Quaternion& orientation = Quaternion::identity,
                                                             std::int32_t layerMask = kAllLayers,
                                                             TriggerQuery triggers = TriggerQuery::Default);

    // Takes every collider's transform into the world now.
    static void SyncTransforms();
    // Whether every query takes the transforms first (default false).
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    // Whether queries report trigger colliders by default (true).
    static bool QueriesIncludeTriggers();
    static void SetQueriesIncludeTriggers(bool hit);
    // Trigger contacts between colliders of the two layers are not reported while ignored.
    static void IgnoreLayerCollision(std::int32_t layer1, std::int32_t layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(std::int32_t layer1, std::int32_t layer2);
    // Colliders in the world.
    static std::int32_t ColliderCount();
};

}  // namespace vornel
