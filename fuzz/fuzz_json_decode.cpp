// The Lua "rapidjson" module: decode must return a value or nil and a message for any text, never raise.
// What decodes must encode, and the encoded text must be a fixed point: decoding it (compact or pretty) and
// encoding again gives the same text. A Document parses exactly what decode reads (with the same message
// otherwise) and holds the same value; validating it against a fixed schema, and against itself when it
// compiles as one, gives true or false with a message, a pointer into it and a keyword. A schema made of
// the input either compiles or is refused with "invalid schema: ...".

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
int checkDocumentRef = LUA_NOREF;

// Exercises every kind of keyword, including the ones that hash values ("enum", "uniqueItems"), patterns
// and references.
constexpr char kSchema[] = R"({
    "definitions": {
        "node": {"anyOf": [
            {"type": ["null", "boolean"]},
            {"type": "number", "minimum": -1e300, "exclusiveMaximum": true, "maximum": 1e300, "multipleOf": 0.5},
            {"type": "string", "pattern": "^([a-z0-9 ]|\\\\)*$", "minLength": 1, "maxLength": 64},
            {"$ref": "#/definitions/list"},
            {"type": "object", "maxProperties": 8, "additionalProperties": {"$ref": "#/definitions/node"}}]},
        "list": {"type": "array", "items": {"$ref": "#/definitions/node"}, "uniqueItems": true, "maxItems": 16}
    },
    "properties": {
        "id": {"type": "integer", "enum": [1, 2, 3, 1e300, -1e300, "x", [1, {"a": null}]]},
        "tuple": {"items": [{"type": "string"}, {"type": "integer"}], "additionalItems": false},
        "tags": {"type": "array", "uniqueItems": true}
    },
    "patternProperties": {"^x_": {"not": {"type": "string"}}, "[0-9]{2,3}$": {"enum": [null, true]}},
    "dependencies": {"a": ["b"], "c": {"required": ["d"]}},
    "additionalProperties": {"$ref": "#/definitions/node"},
    "oneOf": [{"type": "object"}, {"type": "array", "items": {"$ref": "#/definitions/node"}}, {"not": {"type": ["object", "array"]}}]
})";

// check(text, compact, message): nil when the Document and the validators behave, else what went wrong.
// compact is the decoded value's sorted encoding, or nil with decode's message.
constexpr char kCheckDocument[] = R"(
local json, schemaText = ...
local sorted = {sort_keys = true}
local fixed = json.SchemaValidator(json.SchemaDocument(schemaText))

local function validated(doc, validator)
    local r = table.pack(pcall(validator.validate, validator, doc))
    if not r[1] then
        if tostring(r[2]):find("the validation needs more than", 1, true) then return nil end
        return "validate raised: " .. tostring(r[2])
    end
    if r.n == 2 and r[2] == true then return nil end
    if r.n ~= 5 or r[2] ~= false or type(r[3]) ~= "string" or type(r[4]) ~= "string" or type(r[5]) ~= "string" then
        return "validate gave something else than true or false, message, pointer, keyword"
    end
    if doc:get(r[4]) == nil then return "the failure's pointer '" .. r[4] .. "' is not in the document" end
    return nil
end

return function(text, compact, message)
    local doc = json.Document()
    local ok, err = doc:parse(text)
    if not compact then
        if ok then return "Document:parse read what decode refused" end
        if err ~= message then return "Document:parse said '" .. err .. "', decode '" .. message .. "'" end
        return nil
    end
    if not ok then return "Document:parse refused what decode read: " .. tostring(err) end
    local value = doc:get("")
    if json.encode(value, sorted) ~= compact then return "Document:get('') differs from decode" end
    for _, pretty in ipairs({false, true}) do
        local written = doc:stringify({sort_keys = true, pretty = pretty})
        local back = json.decode(written)
        if back == nil or json.encode(back, sorted) ~= compact then return "Document:stringify does not read back: " .. written end
    end
    local problem = validated(doc, fixed)
    if problem then return problem end
    if type(value) == "table" and json.isobject(value) then
        local compiled, schema = pcall(json.SchemaDocument, doc)
        if compiled then return validated(doc, json.SchemaValidator(schema)) end
        if not tostring(schema):find("invalid schema: ", 1, true) then return "SchemaDocument raised: " .. tostring(schema) end
    end
    return nil
end
)";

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

// Pushes decode(text)'s value; false (nothing pushed, *message set) when it returned nil and a message.
bool Decode(const char* text, std::size_t size, std::string* message = nullptr) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, decodeRef);
    lua_pushlstring(L, text, size);
    if (lua_pcall(L, 1, 2, 0) != LUA_OK) Fail(std::string("decode raised an error: ") + lua_tostring(L, -1));
    if (lua_isnil(L, -2)) {
        if (lua_type(L, -1) != LUA_TSTRING) Fail("decode returned nil without a message");
        if (message) *message = lua_tostring(L, -1);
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

void CheckDocument(const char* text, std::size_t size, const std::string* compact, const std::string& message) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, checkDocumentRef);
    lua_pushlstring(L, text, size);
    if (compact)
        lua_pushlstring(L, compact->data(), compact->size());
    else
        lua_pushnil(L);
    lua_pushlstring(L, message.data(), message.size());
    if (lua_pcall(L, 3, 1, 0) != LUA_OK) Fail(std::string("the Document checks raised: ") + lua_tostring(L, -1));
    if (!lua_isnil(L, -1)) Fail(lua_tostring(L, -1));
    lua_pop(L, 1);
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
    if (luaL_loadstring(L, kCheckDocument) != LUA_OK) Fail(lua_tostring(L, -1));
    lua_pushvalue(L, -2);
    lua_pushstring(L, kSchema);
    if (lua_pcall(L, 2, 1, 0) != LUA_OK) Fail(lua_tostring(L, -1));
    checkDocumentRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    sortedRef = MakeOptions(false);
    prettyRef = MakeOptions(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int top = lua_gettop(L);
    const char* text = reinterpret_cast<const char*>(data);
    std::string message;
    if (Decode(text, size, &message)) {
        std::string compact = Encode(-1, sortedRef);
        std::string pretty = Encode(-1, prettyRef);
        lua_pop(L, 1);
        ExpectFixedPoint(compact, compact, "compact");
        ExpectFixedPoint(pretty, compact, "pretty");
        CheckDocument(text, size, &compact, message);
    } else {
        CheckDocument(text, size, nullptr, message);
    }
    if (lua_gettop(L) != top) Fail("the Lua stack was left unbalanced");
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
