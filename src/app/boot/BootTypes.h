#pragma once

namespace vornel::game {

// Describes the boot procedures, and everything RegisterLuaTypes describes, in the reflection registry
// (idempotent).
void RegisterBootTypes();

}  // namespace vornel::game
