/*
 * Exposes Ray to scripts, with direction as a property rather than a field so that writes are
 * normalised: (0, 0, 5) becomes (0, 0, 1).
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/camera/Ray.h"

namespace vornel {

void ReflectRay() {
    auto b = TypeBuilder<Ray>("Ray");
    b.Constructor<>().Constructor<Vector3, Vector3>().Field("origin", &Ray::origin).Method("GetPoint", &Ray::GetPoint);
    reflection::Property<Ray, Vector3>(
        b.Info(), "direction", [](Ray& r) { return r.direction; }, [](Ray& r, const Vector3& d) { r.SetDirection(d); });
}

}  // namespace vornel
