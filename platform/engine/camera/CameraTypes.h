#pragma once

namespace vornel {

// Describes the camera library's classes and enums in the reflection registry, after the render library's
// (idempotent).
void RegisterCameraTypes();

}  // namespace vornel
