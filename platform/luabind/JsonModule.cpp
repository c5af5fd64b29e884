#include "platform/luabind/JsonModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>
#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/luabind/Guard.h"

namespace vornel::lua {

namespace {

constexpr int kMaxDepth = 1000;
constexpr char kTypeField[] = "__jsontype";

// Addresses used as unique keys and as the null sentinel.
char nullSentinel;
char objectMetaKey;
char arrayMetaKey;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Kind { None, Object, Array };

struct Options {
    bool pretty = false;
    bool sortKeys = false;
    bool emptyAsArray = false;
};

bool RawFlag(lua_State* L, int table, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, table);
    bool on = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return on;
}

Options ReadOptions(lua_State* L, int idx) {
    Options o;
    if (lua_type(L, idx) != LUA_TTABLE) return o;
    o.pretty = RawFlag(L, idx, "pretty");
    o.sortKeys = RawFlag(L, idx, "sort_keys");
    o.emptyAsArray = RawFlag(L, idx, "empty_table_as_array");
    return o;
}

void PushMarkerMetatable(lua_State* L, Kind kind) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, kind == Kind::Array ? &arrayMetaKey : &objectMetaKey);
}

// The kind a table's metatable forces through __jsontype.
Kind ForcedKind(lua_State* L, int t) {
    if (!lua_getmetatable(L, t)) return Kind::None;
    lua_pushstring(L, kTypeField);
    lua_rawget(L, -2);
    Kind k = Kind::None;
    if (const char* s = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr) {
        std::string v = s;
        if (v == "object") k = Kind::Object;
        if (v == "array") k = Kind::Array;
    }
    lua_pop(L, 2);
    return k;
}

struct Shape {
    lua_Integer count = 0;
    lua_Integer maxIndex = 0;
    lua_Integer positiveInts = 0;
    lua_Integer strings = 0;
};

Shape Measure(lua_State* L, int t) {
    Shape s;
    lua_pushnil(L);
    while (lua_next(L, t)) {
        lua_pop(L, 1);
        ++s.count;
        if (lua_type(L, -1) == LUA_TSTRING) {
            ++s.strings;
        } else if (lua_isinteger(L, -1)) {
            lua_Integer i = lua_tointeger(L, -1);
            if (i >= 1) {
                ++s.positiveInts;
                s.maxIndex = std::max(s.maxIndex, i);
            }
        }
    }
    return s;
}

// What encode(t) would write for the table: inferred unless a marker forces it.
Kind KindOf(lua_State* L, int t, bool emptyAsArray, Shape* shape = nullptr) {
    Kind forced = ForcedKind(L, t);
    if (forced != Kind::None) return forced;
    Shape s = Measure(L, t);
    if (shape) *shape = s;
    if (s.count == 0) return emptyAsArray ? Kind::Array : Kind::Object;
    if (s.positiveInts == s.count && s.maxIndex == s.count) return Kind::Array;
    if (s.strings == s.count) return Kind::Object;
    return Kind::None;
}

std::string FormatDouble(double d) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, end);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

struct Key {
    std::string text;
    bool isInteger = false;
    lua_Integer integer = 0;
};

template <class Writer>
class Encoder {
public:
    Encoder(lua_State* L, Writer& w, const Options& o) : L_(L), w_(w), options_(o) {}

    void Value(int idx, int depth) {
        switch (lua_type(L_, idx)) {
            case LUA_TNIL: w_.Null(); return;
            case LUA_TBOOLEAN: w_.Bool(lua_toboolean(L_, idx) != 0); return;
            case LUA_TNUMBER: Number(idx); return;
            case LUA_TSTRING: {
                std::size_t len = 0;
                const char* s = lua_tolstring(L_, idx, &len);
                w_.String(s, static_cast<rapidjson::SizeType>(len));
                return;
            }
            case LUA_TLIGHTUSERDATA:
                if (lua_touserdata(L_, idx) == &nullSentinel) {
                    w_.Null();
                    return;
                }
                break;
            case LUA_TTABLE: Table(idx, depth); return;
            default: break;
        }
        throw JsonError(std::string("cannot encode a ") + luaL_typename(L_, idx));
    }

private:
    void Number(int idx) {
        if (lua_isinteger(L_, idx)) {
            w_.Int64(lua_tointeger(L_, idx));
            return;
        }
        double d = lua_tonumber(L_, idx);
        if (!std::isfinite(d)) throw JsonError("cannot encode NaN or infinity");
        std::string text = FormatDouble(d);
        w_.RawValue(text.data(), text.size(), rapidjson::kNumberType);
    }

    void Table(int idx, int depth) {
        int t = lua_absindex(L_, idx);
        if (depth >= kMaxDepth) throw JsonError("cannot encode tables nested deeper than " + std::to_string(kMaxDepth));
        const void* p = lua_topointer(L_, t);
        if (std::find(open_.begin(), open_.end(), p) != open_.end())
            throw JsonError("cannot encode a table that contains itself");
        if (!lua_checkstack(L_, 4)) throw JsonError("cannot encode: Lua stack exhausted");
        Shape shape;
        Kind kind = KindOf(L_, t, options_.emptyAsArray, &shape);
        if (kind == Kind::None)
            throw JsonError("cannot encode a table that is neither a sequence nor a string-keyed map");
        open_.push_back(p);
        if (kind == Kind::Array)
            Array(t, depth);
        else
            Object(t, depth);
        open_.pop_back();
    }

    void Array(int t, int depth) {
        auto n = static_cast<lua_Integer>(lua_rawlen(L_, t));
        w_.StartArray();
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L_, t, i);
            Value(-1, depth + 1);
            lua_pop(L_, 1);
        }
        w_.EndArray();
    }

    void Object(int t, int depth) {
        std::vector<Key> keys;
        lua_pushnil(L_);
        while (lua_next(L_, t)) {
            lua_pop(L_, 1);
            Key k;
            if (lua_type(L_, -1) == LUA_TSTRING) {
                std::size_t len = 0;
                const char* s = lua_tolstring(L_, -1, &len);
                k.text.assign(s, len);
            } else if (lua_isinteger(L_, -1)) {
                k.isInteger = true;
                k.integer = lua_tointeger(L_, -1);
                k.text = std::to_string(k.integer);
            } else {
                std::string type = luaL_typename(L_, -1);
                lua_pop(L_, 1);
                throw JsonError("cannot encode a table key of type " + type);
            }
            keys.push_back(std::move(k));
        }
        if (options_.sortKeys)
            std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
        w_.StartObject();
        for (const Key& k : keys) {
            w_.Key(k.text.data(), static_cast<rapidjson::SizeType>(k.text.size()));
            if (k.isInteger) {
                lua_rawgeti(L_, t, k.integer);
            } else {
                lua_pushlstring(L_, k.text.data(), k.text.size());
                lua_rawget(L_, t);
            }
            Value(-1, depth + 1);
            lua_pop(L_, 1);
        }
        w_.EndObject();
    }

    lua_State* L_;
    Writer& w_;
    Options options_;
    std::vector<const void*> open_;
};

std::string EncodeValue(lua_State* L, int idx, const Options& options) {
    rapidjson::StringBuffer buffer;
    if (options.pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
        w.SetIndent(' ', 2);
        Encoder<decltype(w)>(L, w, options).Value(idx, 0);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        Encoder<decltype(w)>(L, w, options).Value(idx, 0);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

void PushJson(lua_State* L, const rapidjson::Value& v, int depth) {
    if (depth >= kMaxDepth) throw JsonError("JSON nested deeper than " + std::to_string(kMaxDepth));
    if (!lua_checkstack(L, 4)) throw JsonError("JSON nested too deeply for the Lua stack");
    switch (v.GetType()) {
        case rapidjson::kNullType: lua_pushlightuserdata(L, &nullSentinel); return;
        case rapidjson::kFalseType: lua_pushboolean(L, 0); return;
        case rapidjson::kTrueType: lua_pushboolean(L, 1); return;
        case rapidjson::kNumberType:
            if (v.IsInt64())
                lua_pushinteger(L, v.GetInt64());
            else
                lua_pushnumber(L, v.GetDouble());
            return;
        case rapidjson::kStringType: lua_pushlstring(L, v.GetString(), v.GetStringLength()); return;
        case rapidjson::kArrayType: {
            lua_createtable(L, static_cast<int>(v.Size()), 0);
            lua_Integer i = 0;
            for (const auto& e : v.GetArray()) {
                PushJson(L, e, depth + 1);
                lua_rawseti(L, -2, ++i);
            }
            PushMarkerMetatable(L, Kind::Array);
            lua_setmetatable(L, -2);
            return;
        }
        case rapidjson::kObjectType: {
            lua_createtable(L, 0, static_cast<int>(v.MemberCount()));
            for (const auto& m : v.GetObject()) {
                lua_pushlstring(L, m.name.GetString(), m.name.GetStringLength());
                PushJson(L, m.value, depth + 1);
                lua_rawset(L, -3);
            }
            PushMarkerMetatable(L, Kind::Object);
            lua_setmetatable(L, -2);
            return;
        }
    }
    lua_pushnil(L);
}

// The power of ten of a number's first non-zero digit ("12.5e3" gives 4), for telling a number too large
// for a double from one too small. `text` is a JSON number with a non-zero digit.
long long LeadingPowerOfTen(std::string_view text) {
    if (text.front() == '-') text.remove_prefix(1);
    long long exponent = 0;
    if (std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
            exponent = std::numeric_limits<long long>::max() / 2;
        if (negative) exponent = -exponent;
        text = text.substr(0, e);
    }
    auto point = static_cast<long long>(std::min(text.find('.'), text.size()));
    auto first = static_cast<long long>(text.find_first_of("123456789"));
    return exponent + (first < point ? point - 1 - first : point - first);
}

// Builds a document from the reader's events and converts each number itself: rapidjson 1.1.0's
// full-precision conversion gives wrong values for some input ("0e300", "1.8e308", "184467440737095516159").
// A number without fraction and exponent that fits 64 bits is an integer; any other number is the nearest
// double, zero when it is too small, and an error when it is too large.
template <class Stream>
class DocumentBuilder {
public:
    DocumentBuilder(rapidjson::Document& doc, const Stream& in) : doc_(doc), in_(in) {}

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    // The reader passes numbers as text (kParseNumbersAsStringsFlag) to RawNumber.
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool) {
        std::string_view text(s, len);
        const char* end = s + len;
        if (text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t i = 0;
            auto [p, ec] = std::from_chars(s, end, i);
            if (ec == std::errc() && p == end) return doc_.Int64(i);
        }
        double d = 0;
        auto [p, ec] = std::from_chars(s, end, d);
        if (ec == std::errc() && p == end) return doc_.Double(d);
        if (ec == std::errc::result_out_of_range && p == end && LeadingPowerOfTen(text) < 0)
            return doc_.Double(text.front() == '-' ? -0.0 : 0.0);
        numberError_ = rapidjson::ParseResult(rapidjson::kParseErrorNumberTooBig, in_.Tell() - len);
        return false;
    }
    bool String(const char* s, rapidjson::SizeType len, bool copy) { return doc_.String(s, len, copy); }
    bool StartObject() { return doc_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType len, bool copy) { return doc_.Key(s, len, copy); }
    bool EndObject(rapidjson::SizeType members) { return doc_.EndObject(members); }
    bool StartArray() { return doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return doc_.EndArray(elements); }

    // Set when a number stopped the reader.
    const rapidjson::ParseResult& NumberError() const { return numberError_; }

private:
    rapidjson::Document& doc_;
    const Stream& in_;
    rapidjson::ParseResult numberError_;
};

// Pushes the decoded value, or nil and the message.
int DecodeText(lua_State* L, const char* text, std::size_t len) {
    using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;
    rapidjson::Document doc;
    rapidjson::ParseResult result;
    auto parse = [&](rapidjson::Document& d) {
        rapidjson::MemoryStream bytes(text, len);
        Stream in(bytes);
        DocumentBuilder<Stream> builder(d, in);
        result = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            in, builder);
        if (builder.NumberError().IsError()) result = builder.NumberError();
        return !result.IsError();
    };
    doc.Populate(parse);
    if (result.IsError()) {
        std::string msg = std::string(rapidjson::GetParseError_En(result.Code())) + " (at offset " +
                          std::to_string(result.Offset()) + ")";
        lua_pushnil(L);
        lua_pushstring(L, msg.c_str());
        return 2;
    }
    int top = lua_gettop(L);
    try {
        PushJson(L, doc, 0);
    } catch (const JsonError& e) {
        lua_settop(L, top);
        lua_pushnil(L);
        lua_pushstring(L, e.what());
        return 2;
    }
    return 1;
}

int Encode(lua_State* L) {
    Options options = ReadOptions(L, 2);
    std::string text = EncodeValue(L, 1, options);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int Decode(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        lua_pushnil(L);
        lua_pushfstring(L, "string expected, got %s", luaL_typename(L, 1));
        return 2;
    }
    std::size_t len = 0;
    const char* text = lua_tolstring(L, 1, &len);
    return DecodeText(L, text, len);
}

int Load(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING) throw JsonError("bad argument #1 to 'load' (string expected)");
    std::string path = lua_tostring(L, 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lua_pushnil(L);
        lua_pushstring(L, ("cannot open '" + path + "'").c_str());
        return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeText(L, text.data(), text.size());
}

// Writes through a temporary file renamed over the target, so readers never see half a file.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open '" + tmp + "' for writing";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            error = "cannot write '" + tmp + "'";
            std::filesystem::remove(tmp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace '" + path + "': " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

int Dump(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) throw JsonError("bad argument #2 to 'dump' (string expected)");
    Options options = ReadOptions(L, 3);
    std::string text = EncodeValue(L, 1, options);
    std::string error;
    if (!WriteAtomically(lua_tostring(L, 2), text, error)) {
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
        lua_settop(L, 0);
        lua_newtable(L);
    } else if (lua_type(L, 1) != LUA_TTABLE) {
        throw JsonError(std::string("bad argument #1 to '") + (kind == Kind::Array ? "array" : "object") +
                        "' (table expected, got " + luaL_typename(L, 1) + ")");
    }
    lua_settop(L, 1);
    bool own = false;
    if (lua_getmetatable(L, 1)) {
        PushMarkerMetatable(L, Kind::Array);
        PushMarkerMetatable(L, Kind::Object);
        own = lua_rawequal(L, -1, -3) || lua_rawequal(L, -2, -3);
        lua_pop(L, 2);
        if (!own) {
            // A metatable of the script's own: the marker becomes one of its fields.
            lua_pushstring(L, kTypeField);
            lua_pushstring(L, kind == Kind::Array ? "array" : "object");
            lua_rawset(L, -3);
            lua_settop(L, 1);
            return 1;
        }
        lua_pop(L, 1);
    }
    PushMarkerMetatable(L, kind);
    lua_setmetatable(L, 1);
    return 1;
}

int MarkObject(lua_State* L) { return Mark(L, Kind::Object); }
int MarkArray(lua_State* L) { return Mark(L, Kind::Array); }

int IsKind(lua_State* L, Kind kind) {
    bool is = lua_type(L, 1) == LUA_TTABLE && KindOf(L, 1, false) == kind;
    lua_pushboolean(L, is);
    return 1;
}

int IsObject(lua_State* L) { return IsKind(L, Kind::Object); }
int IsArray(lua_State* L) { return IsKind(L, Kind::Array); }

void EnsureMarkerMetatables(lua_State* L) {
    for (auto [key, name] : {std::pair{&objectMetaKey, "object"}, std::pair{&arrayMetaKey, "array"}}) {
        if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) {
            lua_pop(L, 1);
            continue;
        }
        lua_pop(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushstring(L, name);
        lua_setfield(L, -2, kTypeField);
        lua_rawsetp(L, LUA_REGISTRYINDEX, key);
    }
}

}  // namespace

int OpenJson(lua_State* L) {
    EnsureMarkerMetatables(L);
    const luaL_Reg functions[] = {{"encode", Guarded<Encode>},       {"decode", Guarded<Decode>},
                                  {"load", Guarded<Load>},           {"dump", Guarded<Dump>},
                                  {"object", Guarded<MarkObject>},   {"array", Guarded<MarkArray>},
                                  {"isobject", Guarded<IsObject>},   {"isarray", Guarded<IsArray>},
                                  {nullptr, nullptr}};
    luaL_newlib(L, functions);
    lua_pushlightuserdata(L, &nullSentinel);
    lua_setfield(L, -2, "null");
    return 1;
}

void OpenJsonModule(lua_State* L) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, OpenJson);
    lua_setfield(L, -2, "rapidjson");
    lua_pop(L, 1);
}

}  // namespace vornel::lua
