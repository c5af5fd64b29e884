#pragma once

namespace vornel::game {

// Describes the hot-update procedures, and everything RegisterPreloadTypes describes, in the reflection
// registry (idempotent).
void RegisterUpdateTypes();

}  // namespace vornel::game
