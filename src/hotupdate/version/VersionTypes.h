#pragma once

namespace vornel::game {

// Describes the version service's classes in the reflection registry (idempotent).
void RegisterVersionTypes();

}  // namespace vornel::game
