#pragma once

namespace vornel::bt {

// Describes the behaviour-tree runtime's classes, kinds and enums in the reflection registry (idempotent;
// registers the engine's types first).
void RegisterBehaviorTypes();

}  // namespace vornel::bt
