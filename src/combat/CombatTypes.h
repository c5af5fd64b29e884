#pragma once

namespace vornel::game {

// Describes the combat records, the game's tree-variable kinds (registered with the runtime's kind registry),
// the behaviour assets and the tree operations for scripts and content, after the behaviour runtime's and
// the entity records' own types. Call before the Lua machine is made and before tree assets are loaded.
// Idempotent.
void RegisterCombatTypes();

}  // namespace vornel::game
