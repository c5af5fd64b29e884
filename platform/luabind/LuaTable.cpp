/*
 * Reads and writes a Lua table from C++ through its registry reference. Get and Set honour
 * metamethods, which can run script code and fail, so they go through ProtectedCall with small C
 * functions; the Raw methods touch the table directly. When the state has closed, reads return
 * empty results and writes do nothing.
 */
#include "platform/luabind/LuaTable.h"

#include <lua.hpp>

#include "platform/luabind/LuaStack.h"
#include "platform/luabind/LuaValue.h"
#include "platform/luabind/StackGuard.h"

namespace vornel::lua {

namespace {

// Called with the table in slot 1 and the key in slot 2; running the lookup as a function is what
// lets the protected call catch an error from __index.
int GetField(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetField(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

void PushKey(lua_State* L, const std::string& key) { lua_pushlstring(L, key.data(), key.size()); }

}  // namespace

LuaTable::LuaTable(const LuaRef& ref) {
    if (ref.Type() == LUA_TTABLE) static_cast<LuaRef&>(*this) = ref;
}

Any LuaTable::Get(const std::string& key) const {
    lua_State* L = State();
    if (!L) return {};
    StackGuard guard(L);
    lua_pushcfunction(L, GetField);
    Push(L);
    PushKey(L, key);
    ProtectedCall(L, 2, 1);
    // Qualified because LuaRef::ToAny would hide the free function.
    return lua::ToAny(L, -1);
}

void LuaTable::Set(const std::string& key, const Any& value) const {
    lua_State* L = State();
    if (!L) return;
    StackGuard guard(L);
    lua_pushcfunction(L, SetField);
    Push(L);
    PushKey(L, key);
    PushAny(L, value);
    ProtectedCall(L, 3, 0);
}

Any LuaTable::RawGet(const std::string& key) const {
    lua_State* L = State();
    if (!L) return {};
    StackGuard guard(L);
    Push(L);
    PushKey(L, key);
    lua_rawget(L, -2);
    return lua::ToAny(L, -1);
}

Any LuaTable::RawGet(std::int64_t index) const {
    lua_State* L = State();
    if (!L) return {};
    StackGuard guard(L);
    Push(L);
    lua_rawgeti(L, -1, index);
    return lua::ToAny(L, -1);
}

// A none value is pushed as nil, which removes the key.
void LuaTable::RawSet(const std::string& key, const Any& value) const {
    lua_State* L = State();
    if (!L) return;
    StackGuard guard(L);
    Push(L);
    PushKey(L, key);
    PushAny(L, value);
    lua_rawset(L, -3);
}

void LuaTable::RawSet(std::int64_t index, const Any& value) const {
    lua_State* L = State();
    if (!L) return;
    StackGuard guard(L);
    Push(L);
    PushAny(L, value);
    lua_rawseti(L, -2, index);
}

LuaTable LuaTable::GetTable(const std::string& key) const {
    Any v = Get(key);
    return LuaTable(LuaValue::RefOf(v));
}

LuaFunction LuaTable::GetFunction(const std::string& key) const {
    Any v = Get(key);
    return LuaFunction(LuaValue::RefOf(v));
}

LuaTable LuaTable::Metatable() const {
    lua_State* L = State();
    if (!L) return {};
    StackGuard guard(L);
    Push(L);
    if (!lua_getmetatable(L, -1)) return {};
    return LuaTable(LuaRef::Pop(L));
}

void LuaTable::SetMetatable(const LuaTable& mt) const {
    lua_State* L = State();
    if (!L) return;
    StackGuard guard(L);
    Push(L);
    // An empty mt clears the metatable.
    if (mt.Type() == LUA_TTABLE)
        mt.Push(L);
    else
        lua_pushnil(L);
    lua_setmetatable(L, -2);
}

std::size_t LuaTable::Length() const {
    lua_State* L = State();
    if (!L) return 0;
    StackGuard guard(L);
    Push(L);
    // The raw length ignores __len.
    return lua_rawlen(L, -1);
}

void LuaTable::ForEach(const std::function<void(const Any& key, const Any& value)>& visit) const {
    lua_State* L = State();
    if (!L) return;
    StackGuard guard(L);
    Push(L);
    int t = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, t)) {
        // ToAny converts no slot in place, so a number key stays a number; lua_next would lose its
        // position otherwise.
        Any key = lua::ToAny(L, -2);
        Any value = lua::ToAny(L, -1);
        // Only the value is popped: lua_next needs the key to find the next entry. visit must not
        // add new keys to the table meanwhile.
        lua_pop(L, 1);
        visit(key, value);
    }
}

}  // namespace vornel::lua
