#pragma once

namespace vornel {

// Describes the engine's classes, statics and enums in the reflection registry (idempotent).
void RegisterEngineTypes();

}  // namespace vornel
