#pragma once

namespace vornel::game {

// Describes the application shell's classes and the Lua host's classes in the reflection registry (idempotent).
void RegisterLuaTypes();

}  // namespace vornel::game
