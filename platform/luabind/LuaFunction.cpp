/*
 * Calls a referenced Lua function: arguments are pushed as Any values, ProtectedCall runs it, and
 * the results left on the stack are converted back.
 */
#include "platform/luabind/LuaFunction.h"

#include <lua.hpp>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaStack.h"
#include "platform/luabind/StackGuard.h"

namespace vornel::lua {

LuaFunction::LuaFunction(const LuaRef& ref) {
    if (ref.Type() == LUA_TFUNCTION) static_cast<LuaRef&>(*this) = ref;
}

std::vector<Any> LuaFunction::Call(std::span<const Any> args) const {
    lua_State* L = State();
    if (!L || Type() != LUA_TFUNCTION) throw LuaError("attempt to call an empty Lua function");
    StackGuard guard(L);
    luaL_checkstack(L, static_cast<int>(args.size()) + 3, "too many arguments");
    Push(L);
    for (const Any& a : args) PushAny(L, a);
    ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET);
    std::vector<Any> results;
    int top = lua_gettop(L);
    // The results lie above the height the guard holds, so a guard top of 4 and a stack top of 6
    // give two results at 5 and 6.
    results.reserve(static_cast<std::size_t>(top - guard.Top()));
    for (int i = guard.Top() + 1; i <= top; ++i) results.push_back(lua::ToAny(L, i));
    return results;
}

}  // namespace vornel::lua
