/*
 * Answers raycast, overlap and layer queries by forwarding them to the current CollisionWorld,
 * which holds the shared state: the trigger and sync settings and the ignored-layer bits. A query
 * turns its layer mask and trigger choice into a filter through the world's MakeFilter, and the
 * overlap queries also build a temporary Bullet shape and a pose for it. Settings are read and
 * written straight on the world, so they belong to whichever world is current at the call.
 */
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/CollisionWorld.h"

namespace vornel {
namespace {

CollisionWorld& World() { return CollisionWorld::Current(); }

btTransform Pose(const Vector3& center, const Quaternion& rotation) {
    // Bullet's rotation maths expects a unit quaternion, so a caller's unnormalised one is scaled
    // first and cannot stretch the shape.
    const Quaternion q = Quaternion::Normalize(rotation);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(center.x, center.y, center.z));
}

// A layer is a bit position in a 32-bit mask, so 0 to 31 are the usable values; shifting by
// anything else would be undefined.
bool ValidLayer(std::int32_t layer) { return layer >= 0 && layer < 32; }

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                      TriggerQuery triggers) {
    auto& world = World();
    return world.Raycast(ray, maxDistance, world.MakeFilter(layerMask, triggers), &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::int32_t layerMask, TriggerQuery triggers) {
    auto& world = World();
    // The null hit pointer asks for the yes-or-no answer alone.
    return world.Raycast(ray, maxDistance, world.MakeFilter(layerMask, triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::int32_t layerMask,
                                            TriggerQuery triggers) {
    auto& world = World();
    return world.RaycastAll(ray, maxDistance, world.MakeFilter(layerMask, triggers));
}

std::vector<std::shared_ptr<Collider>> Physics::OverlapSphere(const Vector3& center, float radius,
                                                              std::int32_t layerMask, TriggerQuery triggers) {
    auto& world = World();
    // Written as a negated comparison so that NaN is turned away along with negative radii; both
    // give an empty result.
    if (!(radius >= 0)) return {};
    // A zero radius still queries, as a tiny sphere of 0.0001, so it acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return world.Overlap(sphere, Pose(center, Quaternion::identity), world.MakeFilter(layerMask, triggers));
}

bool Physics::CheckSphere(const Vector3& center, float radius, std::int32_t layerMask, TriggerQuery triggers) {
    // Builds the whole overlap list just to see whether it is empty, so it costs as much as
    // OverlapSphere.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

std::vector<std::shared_ptr<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                           const Quaternion& orientation, std::int32_t layerMask,
                                                           TriggerQuery triggers) {
    auto& world = World();
    // Negative half extents count by their size: (-1, 2, -3) gives the same box as (1, 2, 3).
    const Vector3 half(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    btBoxShape box(btVector3(half.x, half.y, half.z));
    // Bullet gives a new box a default collision margin; clearing it makes the test use the plain
    // half extents.
    box.setMargin(0);
    return world.Overlap(box, Pose(center, orientation), world.MakeFilter(layerMask, triggers));
}

void Physics::SyncTransforms() { World().SyncAll(); }
bool Physics::AutoSyncTransforms() { return World().autoSync; }
void Physics::SetAutoSyncTransforms(bool sync) { World().autoSync = sync; }
bool Physics::QueriesIncludeTriggers() { return World().queriesIncludeTriggers; }
void Physics::SetQueriesIncludeTriggers(bool hit) { World().queriesIncludeTriggers = hit; }

void Physics::IgnoreLayerCollision(std::int32_t layer1, std::int32_t layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& ignored = World().ignoredLayers;
    const auto a = static_cast<std::size_t>(layer1);
    const auto b = static_cast<std::size_t>(layer2);
    // Both rows are kept in step so that the order of the layers does not matter. Ignoring 2 and 5
    // sets bit 5 (32) in row 2 and bit 2 (4) in row 5; with equal layers the same bit is written
    // twice.
    if (ignore) {
        ignored[a] |= 1u << b;
        ignored[b] |= 1u << a;
    } else {
        ignored[a] &= ~(1u << b);
        ignored[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(std::int32_t layer1, std::int32_t layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    // The shift binds tighter than the mask, so this moves layer2's bit down to bit 0 and tests
    // it; one row is enough because the setter writes both.
    return (World().ignoredLayers[static_cast<std::size_t>(layer1)] >> layer2 & 1) != 0;
}

std::int32_t Physics::ColliderCount() { return World().Count(); }

}  // namespace vornel
