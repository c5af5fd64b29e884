/*
 * Registers the camera types first, then the collider and query types, once per process however
 * many callers or threads ask.
 */
#include "platform/engine/physics/PhysicsTypes.h"

#include <mutex>

#include "platform/engine/camera/CameraTypes.h"

namespace vornel {

void ReflectCollider();
void ReflectPhysics();

void RegisterPhysicsTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCameraTypes();
        ReflectCollider();
        ReflectPhysics();
    });
}

}  // namespace vornel
