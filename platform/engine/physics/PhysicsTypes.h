#pragma once

namespace vornel {

// Describes the physics library's classes and enums in the reflection registry, after the camera library's
// (idempotent).
void RegisterPhysicsTypes();

}  // namespace vornel
