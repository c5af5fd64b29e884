/*
 * Finds the binding's context through a raw pointer kept in the state's extra space.
 */
#include "platform/luabind/LuaContext.h"

#include <lua.hpp>

namespace vornel::lua {

static_assert(LUA_EXTRASPACE >= sizeof(void*), "the binding keeps its context in the state's extra space");

LuaContext::LuaContext(lua_State* L) : root(std::make_shared<LuaRoot>(L)), binder(L) { Attach(L); }

// New threads copy the main thread's extra space, so Attach must run before they are created.
void LuaContext::Attach(lua_State* L) { *static_cast<LuaContext**>(lua_getextraspace(L)) = this; }

LuaContext& LuaContext::From(lua_State* L) { return **static_cast<LuaContext**>(lua_getextraspace(L)); }

}  // namespace vornel::lua
