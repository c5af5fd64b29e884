#pragma once

// rapidjson.Document: a JSON document held natively by a userdata, queried and changed through JSON
// pointers. See docs/lua.md.

#include <string>

#include <lua.hpp>

#include "platform/luabind/JsonCodec.h"

namespace vornel::lua::json {

inline constexpr char kDocumentType[] = "rapidjson.Document";

// A userdata owning one native object; `__gc` deletes it and leaves the box empty.
template <class T>
struct Box {
    T* object = nullptr;
};

// Creates the metatable `name` (once per Lua state) with `__gc` and an `__index` that finds `methods`
// and raises for any other name.
void RegisterUserdataType(lua_State* L, const char* name, const luaL_Reg* methods, lua_CFunction gc);

template <class T>
Box<T>* NewBox(lua_State* L, const char* name, int userValues = 0) {
    auto* box = static_cast<Box<T>*>(lua_newuserdatauv(L, sizeof(Box<T>), userValues));
    box->object = nullptr;
    luaL_setmetatable(L, name);
    return box;
}

// The object of the `name` userdata at idx; nullptr when the value is something else.
template <class T>
T* ToObject(lua_State* L, int idx, const char* name) {
    auto* box = static_cast<Box<T>*>(luaL_testudata(L, idx, name));
    if (!box) return nullptr;
    if (!box->object) throw JsonError(std::string("attempt to use a collected ") + name);
    return box->object;
}

// `self` of a method: raises "bad self" for anything but a `name` userdata.
template <class T>
T& CheckSelf(lua_State* L, const char* name, const char* function) {
    T* object = ToObject<T>(L, 1, name);
    if (!object) SelfError(L, 1, function, name);
    return *object;
}

template <class T, const char* Name>
int CollectBox(lua_State* L) {
    if (auto* box = static_cast<Box<T>*>(luaL_testudata(L, 1, Name))) {
        delete box->object;
        box->object = nullptr;
    }
    return 0;
}

void RegisterDocumentType(lua_State* L);
// rapidjson.Document([value]).
int NewDocument(lua_State* L);
inline NativeDocument* ToDocument(lua_State* L, int idx) { return ToObject<NativeDocument>(L, idx, kDocumentType); }
// Reads an argument as Document(...) does: a string is JSON text (invalid text is a bad-argument error),
// a Document is copied, any other value is converted as encode converts it.
void ReadDocumentArgument(lua_State* L, int idx, int arg, const char* function, NativeDocument& out);

}  // namespace vornel::lua::json
