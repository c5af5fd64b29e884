/*
 * Builds the module table that require("rapidjson") returns and implements its plain functions.
 * Encoding and decoding are thin layers over the codec: arguments are checked, the codec does the
 * conversion, and the result is pushed. Parse failures and failed writes come back as nil and a
 * message, while bad arguments and unreadable files raise through Guarded. OpenJson sets up the
 * metatables that the module's functions depend on before it creates the table.
 */
#include "platform/luabind/JsonModule.h"

#include <string>
#include <string_view>

#include <lua.hpp>
#include <rapidjson/document.h>

#include "platform/luabind/Guard.h"
#include "platform/luabind/JsonCodec.h"
#include "platform/luabind/JsonDocument.h"
#include "platform/luabind/JsonSchema.h"

namespace vornel::lua {

namespace {

using namespace json;

// Pushes the decoded value, or nil and the message.
int DecodeText(lua_State* L, std::string_view text) {
    rapidjson::Document doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        // Unambiguous as a failure, since a decoded JSON null is the sentinel and not nil.
        lua_pushnil(L);
        lua_pushlstring(L, error.data(), error.size());
        return 2;
    }
    PushValue(L, doc);
    return 1;
}

int Encode(lua_State* L) {
    // An explicit nil is let through to EncodeLua; only a missing argument is refused.
    if (lua_isnone(L, 1)) ArgError(1, "encode", "value expected");
    EncodeOptions options = ReadEncodeOptions(L, 2, 2, "encode");
    std::string text = EncodeLua(L, 1, options);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int Decode(lua_State* L) { return DecodeText(L, CheckString(L, 1, 1, "decode")); }

int Load(lua_State* L) {
    std::string text = ReadFile(std::string(CheckString(L, 1, 1, "load")));
    return DecodeText(L, text);
}

int Dump(lua_State* L) {
    if (lua_isnone(L, 1)) ArgError(1, "dump", "value expected");
    std::string path(CheckString(L, 2, 2, "dump"));
    EncodeOptions options = ReadEncodeOptions(L, 3, 3, "dump");
    // Encoding finishes before the file is written, so a value JSON cannot hold leaves an existing
    // file as it was.
    std::string text = EncodeLua(L, 1, options);
    std::string error;
    if (!WriteFileAtomically(path, text, error)) {
        lua_pushnil(L);
        lua_pushstring(L, error.c_str());
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

// object([t]) / array([t]): marks the table (a new one when absent) and returns it.
int Mark(lua_State* L, Kind kind) {
    if (lua_isnoneornil(L, 1)) {
        // Drops an explicit nil, so that the new table lands at index 1.
        lua_settop(L, 0);
        lua_newtable(L);
    } else if (lua_type(L, 1) != LUA_TTABLE) {
        ArgError(1, kind == Kind::Array ? "array" : "object", "table expected, got " + TypeName(L, 1));
    }
    // Drops extra arguments, leaving the table on top as the return value.
    lua_settop(L, 1);
    MarkTable(L, 1, kind);
    return 1;
}

int MarkObject(lua_State* L) { return Mark(L, Kind::Object); }
int MarkArray(lua_State* L) { return Mark(L, Kind::Array); }

int IsKind(lua_State* L, Kind kind) {
    // The type test comes first, so KindOf sees only tables and other values give false.
    bool is = lua_type(L, 1) == LUA_TTABLE && KindOf(L, 1, false) == kind;
    lua_pushboolean(L, is);
    return 1;
}

int IsObject(lua_State* L) { return IsKind(L, Kind::Object); }
int IsArray(lua_State* L) { return IsKind(L, Kind::Array); }

}  // namespace

int OpenJson(lua_State* L) {
    EnsureMarkerMetatables(L);
    RegisterDocumentType(L);
    RegisterSchemaTypes(L);
    const luaL_Reg functions[] = {{"encode", Guarded<Encode>},
                                  {"decode", Guarded<Decode>},
                                  {"load", Guarded<Load>},
                                  {"dump", Guarded<Dump>},
                                  {"object", Guarded<MarkObject>},
                                  {"array", Guarded<MarkArray>},
                                  {"isobject", Guarded<IsObject>},
                                  {"isarray", Guarded<IsArray>},
                                  {"Document", Guarded<NewDocument>},
                                  {"SchemaDocument", Guarded<NewSchemaDocument>},
                                  {"SchemaValidator", Guarded<NewSchemaValidator>},
                                  {nullptr, nullptr}};
    luaL_newlib(L, functions);
    PushNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

void OpenJsonModule(lua_State* L) {
    // Creates the preload table if it does not exist yet. Only the loader is stored here; OpenJson
    // runs when a script first requires the module.
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, OpenJson);
    lua_setfield(L, -2, "rapidjson");
    lua_pop(L, 1);
}

}  // namespace vornel::lua
