#pragma once

struct lua_State;

namespace vornel::lua {

// Registers the built-in module "rapidjson" in package.preload, so require("rapidjson")
// needs no script file. See docs/lua.md for its interface.
void OpenJsonModule(lua_State* L);

// The module's loader (what require calls): pushes the module table.
int OpenJson(lua_State* L);

}  // namespace vornel::lua
