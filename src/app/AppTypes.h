#pragma once

namespace vornel::game {

// Describes the application shell's classes in the reflection registry (idempotent).
void RegisterAppTypes();

}  // namespace vornel::game
