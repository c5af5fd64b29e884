#pragma once

namespace vornel::game {

// Describes the preload's classes in the reflection registry (idempotent).
void RegisterPreloadTypes();

}  // namespace vornel::game
