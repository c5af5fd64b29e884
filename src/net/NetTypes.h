#pragma once

namespace vornel::game {

// Describes the game-server channel's classes in the reflection registry, after the Lua host's, the version
// service's and the network manager's (idempotent).
void RegisterNetTypes();

}  // namespace vornel::game
