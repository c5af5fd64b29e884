#pragma once

namespace vornel {

// Describes the video library's classes and enums in the reflection registry, after the engine's and the
// render library's (idempotent).
void RegisterVideoTypes();

}  // namespace vornel
