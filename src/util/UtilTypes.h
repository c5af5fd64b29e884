#pragma once

namespace vornel::game {

// Describes the small utilities in the reflection registry (idempotent).
void RegisterUtilTypes();

}  // namespace vornel::game
