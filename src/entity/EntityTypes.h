#pragma once

namespace vornel::game {

// Describes the entity records in the reflection registry (idempotent).
void RegisterEntityTypes();

}  // namespace vornel::game
