#include "platform/luabind/LuaUserdata.h"

#include <lua.hpp>

namespace vornel::lua {

LuaUserdata* LuaUserdata::At(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(LuaUserdata)) return nullptr;
    auto* ud = static_cast<LuaUserdata*>(lua_touserdata(L, idx));
    return ud->magic == kMagic ? ud : nullptr;
}

void* LuaUserdata::Self() const {
    switch (kind) {
        case Kind::Object: return object.get();
        case Kind::Value: return const_cast<void*>(value.Boxed()->Data());
        default: return nullptr;
    }
}

const char* LuaUserdata::Name() const {
    if (kind == Kind::View) return view->ShapeName();
    if (type) return type->Name().c_str();
    return kind == Kind::Object ? "Object" : "value";
}

}  // namespace vornel::lua
