#pragma once

namespace vornel::fw {

// Describes the entity manager's types (after the resource manager's); safe to call more than once. (The game's
// entity records have their own vornel::game::RegisterEntityTypes.)
void RegisterEntityManagerTypes();

}  // namespace vornel::fw
