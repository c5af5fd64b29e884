/*
 * Describes the box type to the script reflection registry, so scripts can build it, read its
 * fields and call its tests. Sizes and corners are computed from centre and extents at each
 * access.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/render/Bounds.h"

namespace vornel {

void ReflectBounds() {
    auto b = TypeBuilder<Bounds>("Bounds");
    b.Constructor<>()
        .Constructor<Vector3, Vector3>()
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Method("SetMinMax", &Bounds::SetMinMax)
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects)
        .Method("Expand", &Bounds::Expand)
        .Method("ClosestPoint", &Bounds::ClosestPoint)
        .Method("SqrDistance", &Bounds::SqrDistance);
    TypeInfo& info = b.Info();
    // Setting the size halves it into the extents and leaves the centre where it is.
    reflection::Property<Bounds, Vector3>(
        info, "size", [](Bounds& v) { return v.size(); }, [](Bounds& v, const Vector3& s) { v.SetSize(s); });
    // The corners have no setter; scripts move them together with SetMinMax.
    reflection::ReadOnly<Bounds, Vector3>(info, "min", [](Bounds& v) { return v.min(); });
    reflection::ReadOnly<Bounds, Vector3>(info, "max", [](Bounds& v) { return v.max(); });
    // Each lambda names one of the two C++ overloads, which a bare member pointer would leave
    // ambiguous.
    reflection::Method<Bounds, void, Vector3>(info, "Encapsulate",
                                              [](Bounds& v, const Vector3& p) { v.Encapsulate(p); });
    reflection::Method<Bounds, void, Bounds>(info, "Encapsulate", [](Bounds& v, const Bounds& o) { v.Encapsulate(o); });
}

}  // namespace vornel
