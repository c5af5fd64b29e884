#pragma once

namespace vornel {

// Describes the render library's classes and enums in the reflection registry, after the engine's (idempotent).
void RegisterRenderTypes();

}  // namespace vornel
