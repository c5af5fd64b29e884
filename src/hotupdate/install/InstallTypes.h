#pragma once

namespace vornel::game {

// Describes the install package's classes in the reflection registry (idempotent).
void RegisterInstallTypes();

}  // namespace vornel::game
