/*
 * Lets code that knows only Any compare, describe and read the Lua values held in one, by pushing
 * the reference on its own state and popping it again.
 */
#include "platform/luabind/LuaValue.h"

#include <cstdio>

#include <lua.hpp>

#include "platform/luabind/LuaStack.h"

namespace vornel::lua {

// A foreign value of another class, such as NativeFunction, also gives an empty reference.
LuaRef LuaValue::RefOf(const Any& v) {
    if (v.GetKind() != Any::Kind::Foreign) return {};
    auto* lv = dynamic_cast<const LuaValue*>(v.AsForeign().get());
    return lv ? lv->ref_ : LuaRef();
}

bool LuaValue::Equals(const ForeignValue& other) const {
    auto* o = dynamic_cast<const LuaValue*>(&other);
    return o && o->ref_ == ref_;
}

std::string LuaValue::Describe() const {
    lua_State* L = ref_.State();
    if (!L) return "nil";
    ref_.Push(L);
    char text[64];
    std::snprintf(text, sizeof text, "%s: %p", luaL_typename(L, -1), lua_topointer(L, -1));
    lua_pop(L, 1);
    return text;
}

bool LuaValue::ReadSequence(std::vector<Any>& out) const {
    lua_State* L = ref_.State();
    if (!L || ref_.Type() != LUA_TTABLE) return false;
    ref_.Push(L);
    // The raw length ignores __len, and a nil within it still takes its place in out.
    auto n = static_cast<lua_Integer>(lua_rawlen(L, -1));
    out.reserve(static_cast<std::size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        out.push_back(ToAny(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return true;
}

bool LuaValue::ReadPairs(std::vector<std::pair<Any, Any>>& out) const {
    lua_State* L = ref_.State();
    if (!L || ref_.Type() != LUA_TTABLE) return false;
    ref_.Push(L);
    lua_pushnil(L);
    // lua_next needs the previous key, so only the value is popped in the loop; the last call
    // removes the key itself.
    while (lua_next(L, -2)) {
        out.emplace_back(ToAny(L, -2), ToAny(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return true;
}

}  // namespace vornel::lua
