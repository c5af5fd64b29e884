#pragma once

namespace vornel::tween {

// Describes the tween library's classes and enums in the reflection registry, after the engine's (idempotent).
void RegisterTweenTypes();

}  // namespace vornel::tween
