#pragma once

// Shared parts of the "rapidjson" Lua module (JsonModule.cpp, JsonDocument.cpp, JsonSchema.cpp): reading
// options, converting between Lua values, JSON text and native documents, and the module's errors.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

struct lua_State;

namespace vornel::lua::json {

// Arrays and objects nest at most this deep in everything the module reads and writes.
inline constexpr int kMaxDepth = 1000;

// Raised to the script (through Guarded) with the caller's position.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Nesting beyond a limit; the message names the limit.
class DepthError : public JsonError {
public:
    using JsonError::JsonError;
};

// A Document's values: allocated one by one, so a value replaced by `set` gives its memory back.
using NativeValue = rapidjson::GenericValue<rapidjson::UTF8<>, rapidjson::CrtAllocator>;
using NativeDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::CrtAllocator, rapidjson::CrtAllocator>;

struct WriteOptions {
    bool pretty = false;
    bool sortKeys = false;
};

struct EncodeOptions : WriteOptions {
    bool emptyAsArray = false;
    int maxDepth = kMaxDepth;
};

// "bad argument #arg to 'function' (message)".
[[noreturn]] void ArgError(int arg, const char* function, const std::string& message);
// "bad self to 'function' (Class expected, got <type>; call methods with ':')".
[[noreturn]] void SelfError(lua_State* L, int idx, const char* function, const char* className);
// The string at idx; anything else (numbers included) is a bad-argument error.
std::string_view CheckString(lua_State* L, int idx, int arg, const char* function);

// The options table at idx; none or nil gives the defaults, anything else is a bad-argument error.
EncodeOptions ReadEncodeOptions(lua_State* L, int idx, int arg, const char* function);
WriteOptions ReadWriteOptions(lua_State* L, int idx, int arg, const char* function);

// A double as JSON text (docs/lua.md): integral values below 2^53 as integers, others in the shortest
// form that reads back the same double, in plain notation from 1e-6 up to 1e21 and exponent form outside.
std::string FormatNumber(double d);

// The Lua value at idx as JSON text; raises JsonError for what JSON cannot hold.
std::string EncodeLua(lua_State* L, int idx, const EncodeOptions& options);
// The Lua value at idx converted by the rules of EncodeLua (default options, tables nested at most
// maxDepth deep), as the value of `out`.
void LuaToValue(lua_State* L, int idx, NativeDocument& out, int maxDepth);
// A native value as JSON text.
std::string WriteJson(const NativeValue& value, const WriteOptions& options);

// Parses JSON text (containers nested at most kMaxDepth deep) into `out`. On an error returns false with
// the message ("Invalid value. (at offset 6)") and leaves `out` as it was.
bool ParseJson(std::string_view text, rapidjson::Document& out, std::string& error);
bool ParseJson(std::string_view text, NativeDocument& out, std::string& error);

// Pushes a value as decode gives it: null as the sentinel, containers as marked tables.
void PushValue(lua_State* L, const rapidjson::Value& value);
void PushValue(lua_State* L, const NativeValue& value);

// The whole file; a file that cannot be opened or read raises JsonError naming it.
std::string ReadFile(const std::string& path);
// Writes through a temporary file renamed over the target, so readers never see half a file.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

// What a table is written as: inferred from its keys unless a marker (the metatable field __jsontype)
// forces it.
enum class Kind { None, Object, Array };
Kind KindOf(lua_State* L, int t, bool emptyAsArray);
// Marks the table at t; a metatable of the script's own gets the marker as a field.
void MarkTable(lua_State* L, int t, Kind kind);
void PushMarkerMetatable(lua_State* L, Kind kind);
// Creates the marker metatables once per Lua state.
void EnsureMarkerMetatables(lua_State* L);
// The sentinel for JSON null (a light userdata).
void PushNull(lua_State* L);
// A value's type name for messages: the __name of a userdata's metatable, else Lua's type name.
std::string TypeName(lua_State* L, int idx);

}  // namespace vornel::lua::json
