/*
 * Makes the physics queries, their hit result and the trigger enum available to scripts through
 * the reflection registry. Each script-side argument count gets its own overload, a small lambda
 * that calls the matching Physics function, since C++ default arguments are not visible through
 * reflection. Raycast overloads go through WithHit so that their hit parameter may be passed as
 * nil, and lists come back wrapped in script arrays. A query can take its layers as a plain number
 * or as a LayerMask.
 */
#include "platform/engine/LayerMask.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {
namespace {

// A static whose RaycastHit out parameter also takes nil as its placeholder (Physics.Raycast(ray, nil, 100, mask)).
template <class R, class... A, class F>
void WithHit(TypeInfo& info, const std::string& name, F f) {
    // The unnamed pointer is the instance slot, unused because the method is static. A call hands
    // the converted arguments to f by reference, so what f writes to the hit stays in the argument
    // storage.
    MethodInfo& m =
        info.AddMethod(name, true, detail::MakeOverload<R, A...>([f](void*, Plain<A>&... a) -> R { return f(a...); }));
    // The overload just added is the last one; its out parameters alone become optional, so the
    // ray and other inputs are still required.
    for (auto& p : m.overloads.back().params)
        if (p.out) p.optional = true;
}

// Wraps the constant in a function because the static property is registered with a getter.
std::int32_t AllLayers() { return Physics::kAllLayers; }

}  // namespace

void ReflectPhysics() {
    using Q = TriggerQuery;
    using Hits = lua::Array<RaycastHit>;
    using Colliders = lua::Array<std::shared_ptr<Collider>>;
    // These repeat the defaults declared in Physics.h for the Raycast overloads that leave out
    // distance or mask: an unlimited distance, and -1, which has all 32 bits set.
    constexpr float inf = Physics::kInfinity;
    constexpr std::int32_t defaults = Physics::kAllLayers;
    // The numbers must equal the values of the C++ TriggerQuery enumerators; a change there has to
    // be made here as well.
    ReflectEnum<Q>("TriggerQuery", {{"Default", 0}, {"Ignore", 1}, {"Include", 2}});

    auto hit = TypeBuilder<RaycastHit>("RaycastHit");
    hit.Constructor<>()
        .Field("collider", &RaycastHit::collider)
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance);
    // Computed from the collider at each read and has no setter, so a script changes it only by
    // assigning another collider to the hit.
    reflection::ReadOnly<RaycastHit, std::shared_ptr<Transform>>(hit.Info(), "transform",
                                                                 [](RaycastHit& h) { return h.GetTransform(); });

    auto b = reflection::StaticClass<Physics>("Physics");
    b.StaticProperty("autoSyncTransforms", &Physics::AutoSyncTransforms, &Physics::SetAutoSyncTransforms)
        .StaticProperty("queriesIncludeTriggers", &Physics::QueriesIncludeTriggers, &Physics::SetQueriesIncludeTriggers)
        .StaticProperty("colliderCount", &Physics::ColliderCount)
        .Static("SyncTransforms", &Physics::SyncTransforms)
        .Static("GetIgnoreLayerCollision", &Physics::GetIgnoreLayerCollision);
    // The same type description that the builder fills, taken out because the helpers below add
    // their overloads to it directly.
    TypeInfo& info = b.Info();
    b.StaticProperty("AllLayers", &AllLayers);

    // Raycast(ray, out hit [, maxDistance [, layerMask [, queryTriggerInteraction]]]) gives the result and the hit;
    // the same from an origin and a direction.
    WithHit<bool, Ray, RaycastHit&>(info, "Raycast",
                                    [](const Ray& r, RaycastHit& h) { return Physics::Raycast(r, h, inf, defaults); });
    // Distance given but no mask, so all layers are tested and the trigger choice stays at the
    // global setting.
    WithHit<bool, Ray, RaycastHit&, float>(
        info, "Raycast", [](const Ray& r, RaycastHit& h, float d) { return Physics::Raycast(r, h, d, defaults); });
    WithHit<bool, Ray, RaycastHit&, float, std::int32_t>(
        info, "Raycast",
        [](const Ray& r, RaycastHit& h, float d, std::int32_t m) { return Physics::Raycast(r, h, d, m); });
    WithHit<bool, Ray, RaycastHit&, float, std::int32_t, Q>(
        info, "Raycast",
        [](const Ray& r, RaycastHit& h, float d, std::int32_t m, Q q) { return Physics::Raycast(r, h, d, m, q); });
    // The ray is assembled from the two vectors here. This form is registered only with both
    // distance and mask given, unlike the Ray forms.
    WithHit<bool, Vector3, Vector3, RaycastHit&, float, std::int32_t>(
        info, "Raycast", [](const Vector3& o, const Vector3& dir, RaycastHit& h, float d, std::int32_t m) {
            return Physics::Raycast(Ray(o, dir), h, d, m);
        });
    // A LayerMask value serves where a mask number does.
    WithHit<bool, Ray, RaycastHit&, float, LayerMask>(
        info, "Raycast",
        [](const Ray& r, RaycastHit& h, float d, const LayerMask& m) { return Physics::Raycast(r, h, d, m.value); });
    // The LayerMask forms unwrap the mask to its number and leave the trigger choice at its
    // default. The array type is built from the returned vector, so the world's order is kept:
    // nearest first for rays.
    reflection::Static<Hits, Ray, float, LayerMask>(info, "RaycastAll", [](const Ray& r, float d, const LayerMask& m) {
        return Hits(Physics::RaycastAll(r, d, m.value));
    });
    reflection::Static<Colliders, Vector3, float, LayerMask>(
        info, "OverlapSphere",
        [](const Vector3& c, float r, const LayerMask& m) { return Colliders(Physics::OverlapSphere(c, r, m.value)); });

    // From here on the argument lists grow one step at a time, and whatever a lambda leaves out is
    // filled by the C++ default of the Physics function it calls.
    reflection::Static<Hits, Ray>(info, "RaycastAll", [](const Ray& r) { return Hits(Physics::RaycastAll(r)); });
    reflection::Static<Hits, Ray, float>(info, "RaycastAll",
                                         [](const Ray& r, float d) { return Hits(Physics::RaycastAll(r, d)); });
    reflection::Static<Hits, Ray, float, std::int32_t>(
        info, "RaycastAll", [](const Ray& r, float d, std::int32_t m) { return Hits(Physics::RaycastAll(r, d, m)); });
    reflection::Static<Hits, Ray, float, std::int32_t, Q>(
        info, "RaycastAll",
        [](const Ray& r, float d, std::int32_t m, Q q) { return Hits(Physics::RaycastAll(r, d, m, q)); });

    reflection::Static<Colliders, Vector3, float>(
        info, "OverlapSphere", [](const Vector3& c, float r) { return Colliders(Physics::OverlapSphere(c, r)); });
    reflection::Static<Colliders, Vector3, float, std::int32_t>(
        info, "OverlapSphere",
        [](const Vector3& c, float r, std::int32_t m) { return Colliders(Physics::OverlapSphere(c, r, m)); });
    // The only OverlapSphere form that lets a script override the global trigger setting for a
    // single query.
    reflection::Static<Colliders, Vector3, float, std::int32_t, Q>(
        info, "OverlapSphere",
        [](const Vector3& c, float r, std::int32_t m, Q q) { return Colliders(Physics::OverlapSphere(c, r, m, q)); });
    // Gives just a boolean, so unlike the overlap queries no array wrapper is needed.
    reflection::Static<bool, Vector3, float>(info, "CheckSphere",
                                             [](const Vector3& c, float r) { return Physics::CheckSphere(c, r); });
    reflection::Static<bool, Vector3, float, std::int32_t>(
        info, "CheckSphere", [](const Vector3& c, float r, std::int32_t m) { return Physics::CheckSphere(c, r, m); });
    // Without a rotation the box is aligned to the world axes, as the identity quaternion is the
    // default.
    reflection::Static<Colliders, Vector3, Vector3>(
        info, "OverlapBox", [](const Vector3& c, const Vector3& h) { return Colliders(Physics::OverlapBox(c, h)); });
    reflection::Static<Colliders, Vector3, Vector3, Quaternion>(
        info, "OverlapBox", [](const Vector3& c, const Vector3& h, const Quaternion& q) {
            return Colliders(Physics::OverlapBox(c, h, q));
        });
    reflection::Static<Colliders, Vector3, Vector3, Quaternion, std::int32_t>(
        info, "OverlapBox", [](const Vector3& c, const Vector3& h, const Quaternion& q, std::int32_t m) {
            return Colliders(Physics::OverlapBox(c, h, q, m));
        });
    // The two-argument form turns ignoring on; undoing it takes the three-argument form with
    // false.
    reflection::Static<void, std::int32_t, std::int32_t>(
        info, "IgnoreLayerCollision", [](std::int32_t a, std::int32_t b2) { Physics::IgnoreLayerCollision(a, b2); });
    reflection::Static<void, std::int32_t, std::int32_t, bool>(
        info, "IgnoreLayerCollision",
        [](std::int32_t a, std::int32_t b2, bool ignore) { Physics::IgnoreLayerCollision(a, b2, ignore); });
}

}  // namespace vornel
