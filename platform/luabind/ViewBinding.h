#pragma once

struct lua_State;

namespace vornel::lua {

// Pushes a new metatable for container view userdata (arrays, lists, maps).
void PushViewMetatable(lua_State* L);

}  // namespace vornel::lua
