#pragma once

#include <exception>

#include <lua.hpp>

#include "platform/luabind/LuaError.h"

namespace vornel::lua {

// Runs a binding function so that no C++ exception crosses Lua's C frames: the exception
// becomes a Lua error raised only after every C++ object of the call is gone. Lua errors
// coming back through the binding keep their message; others get the caller's position.
template <int (*Impl)(lua_State*)>
int Guarded(lua_State* L) {
    int results = -1;
    try {
        results = Impl(L);
    } catch (const LuaError& e) {
        lua_pushstring(L, e.Message().c_str());
    } catch (const std::exception& e) {
        luaL_where(L, 1);
        lua_pushstring(L, e.what());
        lua_concat(L, 2);
    } catch (...) {
        luaL_where(L, 1);
        lua_pushstring(L, "unknown C++ exception");
        lua_concat(L, 2);
    }
    if (results >= 0) return results;
    return lua_error(L);
}

}  // namespace vornel::lua
