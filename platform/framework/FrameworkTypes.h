#pragma once

namespace vornel::fw {

// Describes the framework's classes and enums in the reflection registry, after the engine's
// (idempotent).
void RegisterFrameworkTypes();

}  // namespace vornel::fw
