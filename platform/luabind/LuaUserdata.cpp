#include "platform/luabind/LuaUserdata.h"

#include <lua.hpp>

namespace vornel::lua {

// Only userdata give a pointer, and a light userdata has no length, so two calls tell ours apart.
LuaUserdata* LuaUserdata::At(lua_State* L, int idx) {
    auto* ud = static_cast<LuaUserdata*>(lua_touserdata(L, idx));
    if (!ud || lua_rawlen(L, idx) != sizeof(LuaUserdata)) return nullptr;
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
