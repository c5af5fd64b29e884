/*
 * Exposes the collider types to Lua by binding their C++ accessors and queries to names. The
 * shared members are bound once on the abstract base, and each concrete shape adds a constructor
 * and its own size properties on top of it.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/SphereCollider.h"

namespace vornel {

// Collider gets no Constructor because its shape methods are pure virtual. bounds has a getter
// alone, so it is read-only.
void ReflectCollider() {
    auto b = TypeBuilder<Collider>("Collider");
    b.Base<Component>()
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Property("center", &Collider::Center, &Collider::SetCenter)
        .Property("bounds", &Collider::GetBounds)
        .Method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds);
    // Raycast(ray, out hit, maxDistance): Lua gets the result and the hit.
    MethodInfo& raycast = b.Info().AddMethod(
        "Raycast", false,
        detail::MakeOverload<bool, Ray, RaycastHit&, float>([](void* self, Ray& r, RaycastHit& hit, float& d) {
            return TypeBuilder<Collider>::Self(self)->Raycast(r, hit, d);
        }));
    // Parameters count from zero: 0 is the ray, 1 the hit, 2 the maximum distance.
    raycast.overloads.back().params[1].optional = true;  // nil is a placeholder for the hit

    // The concrete shapes name Collider as their base, so the members bound above need no
    // repeating here.
    TypeBuilder<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Constructor<>()
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    TypeBuilder<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Constructor<>()
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    TypeBuilder<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Constructor<>()
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

}  // namespace vornel
