// The Lua "rapidjson" module: decode must return a value or nil and a message for any text, never raise.
// What decodes must encode, and the encoded text must be a fixed point: decoding it (compact or pretty) and
// encoding again gives the same text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "platform/luabind/JsonModule.h"

namespace {

lua_State* L = nullptr;
int decodeRef = LUA_NOREF;
int encodeRef = LUA_NOREF;
int sortedRef = LUA_NOREF;
int prettyRef = LUA_NOREF;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_json_decode: %s\n", what.c_str());
    std::abort();
}

int MakeOptions(bool pretty) {
    lua_createtable(L, 0, 2);
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "sort_keys");
    lua_pushboolean(L, pretty);
    lua_setfield(L, -2, "pretty");
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Pushes decode(text)'s value; false (nothing pushed) when it returned nil and a message.
bool Decode(const char* text, std::size_t size) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, decodeRef);
    lua_pushlstring(L, text, size);
    if (lua_pcall(L, 1, 2, 0) != LUA_OK) Fail(std::string("decode raised an error: ") + lua_tostring(L, -1));
    if (lua_isnil(L, -2)) {
        if (lua_type(L, -1) != LUA_TSTRING) Fail("decode returned nil without a message");
        lua_pop(L, 2);
        return false;
    }
    lua_pop(L, 1);
    return true;
}

std::string Encode(int value, int options) {
    value = lua_absindex(L, value);
    lua_rawgeti(L, LUA_REGISTRYINDEX, encodeRef);
    lua_pushvalue(L, value);
    lua_rawgeti(L, LUA_REGISTRYINDEX, options);
    if (lua_pcall(L, 2, 1, 0) != LUA_OK) Fail(std::string("encode of a decoded value failed: ") + lua_tostring(L, -1));
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string text(s, len);
    lua_pop(L, 1);
    return text;
}

void ExpectFixedPoint(const std::string& text, const std::string& expected, const char* form) {
    if (!Decode(text.data(), text.size())) Fail(std::string("the ") + form + " encoding does not decode: " + text);
    std::string again = Encode(-1, sortedRef);
    lua_pop(L, 1);
    if (again != expected) Fail(std::string("the ") + form + " round trip changed\n  " + expected + "\nto\n  " + again);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    L = luaL_newstate();
    luaL_openlibs(L);
    luaL_requiref(L, "rapidjson", vornel::lua::OpenJson, 0);
    lua_getfield(L, -1, "decode");
    decodeRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getfield(L, -1, "encode");
    encodeRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    sortedRef = MakeOptions(false);
    prettyRef = MakeOptions(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int top = lua_gettop(L);
    if (Decode(reinterpret_cast<const char*>(data), size)) {
        std::string compact = Encode(-1, sortedRef);
        std::string pretty = Encode(-1, prettyRef);
        lua_pop(L, 1);
        ExpectFixedPoint(compact, compact, "compact");
        ExpectFixedPoint(pretty, compact, "pretty");
    }
    if (lua_gettop(L) != top) Fail("the Lua stack was left unbalanced");
    return 0;
}
