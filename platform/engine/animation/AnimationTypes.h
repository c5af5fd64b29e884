#pragma once

namespace vornel {

// Describes the animation library's classes and enums in the reflection registry, after the render library's
// (idempotent).
void RegisterAnimationTypes();

}  // namespace vornel
