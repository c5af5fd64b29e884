/*
 * Keeps a Lua value alive through a registry slot that copies of the reference share. Pop creates
 * the slot, Push reads it back, and both a missing slot and a closed state read as nil.
 */
#include "platform/luabind/LuaRef.h"

#include <lua.hpp>

#include "platform/luabind/LuaContext.h"
#include "platform/luabind/LuaValue.h"

namespace vornel::lua {

LuaRef LuaRef::Pop(lua_State* L) {
    LuaRef r;
    int type = lua_type(L, -1);
    // Nil gets no slot, so it becomes an empty reference; it is still popped, as luaL_ref would
    // do.
    if (type == LUA_TNIL || type == LUA_TNONE) {
        lua_pop(L, 1);
        return r;
    }
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // The slot holds the root and not L, so a value taken from a coroutine does not depend on that
    // coroutine staying alive.
    r.slot_ = std::make_shared<Slot>(LuaContext::From(L).root, ref, type);
    return r;
}

LuaRef LuaRef::At(lua_State* L, int idx) {
    lua_pushvalue(L, idx);
    return Pop(L);
}

bool LuaRef::IsNil() const { return Type() == LUA_TNONE || Type() == LUA_TNIL; }

int LuaRef::Type() const {
    if (!slot_ || !slot_->root->State()) return LUA_TNONE;
    return slot_->type;
}

std::string LuaRef::TypeName() const {
    lua_State* L = State();
    return L ? lua_typename(L, slot_->type) : "nil";
}

void LuaRef::Push(lua_State* L) const {
    if (!slot_ || !slot_->root->State()) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

void LuaRef::PushLive(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref); }

const std::shared_ptr<LuaRoot>& LuaRef::Root() const {
    static const std::shared_ptr<LuaRoot> none;
    return slot_ ? slot_->root : none;
}

Any LuaRef::ToAny() const {
    if (IsNil()) return {};
    return Any(std::shared_ptr<ForeignValue>(std::make_shared<LuaValue>(*this)));
}

bool operator==(const LuaRef& a, const LuaRef& b) {
    if (a.slot_ == b.slot_) return true;
    lua_State* L = a.State();
    // References from different states, or closed ones, are equal only when both read as nil.
    if (!L || L != b.State()) return a.IsNil() && b.IsNil();
    a.Push(L);
    b.Push(L);
    bool eq = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return eq;
}

}  // namespace vornel::lua

