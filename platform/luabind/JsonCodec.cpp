/*
 * Converts between Lua values, rapidjson documents and JSON text. To encode, Encoder walks a Lua
 * value and sends events to a sink: TextSink writes text and ValueSink fills a document. To
 * decode, ParseInto lets DocumentBuilder turn reader events into a document, and PushValue turns
 * that into Lua tables. These tables carry shared marker metatables that record whether they came
 * from an array or an object, so an empty table keeps its kind when encoded again. The markers
 * live in the Lua registry, so EnsureMarkerMetatables has to run on a state before PushValue or
 * MarkTable.
 */
#include "platform/luabind/JsonCodec.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include <lua.hpp>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace vornel::lua::json {

namespace {

constexpr char kTypeField[] = "__jsontype";
// Integral doubles below this magnitude are written as integers.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

// Addresses used as the null sentinel and as registry keys of the marker metatables.
char nullSentinel;
char objectMetaKey;
char arrayMetaKey;

// The table index must be absolute, because pushing the name shifts relative indices. Any value
// except nil and false counts as on, even 0. The raw read bypasses metamethods.
bool RawFlag(lua_State* L, int table, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, table);
    bool on = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return on;
}

// Key statistics of one table, from which KindOf decides between array and object.
struct Shape {
    lua_Integer count = 0;
    lua_Integer maxIndex = 0;
    lua_Integer positiveInts = 0;
    lua_Integer strings = 0;
};

// Expects an absolute index. It pops each value and looks at the key without converting it, since
// lua_next needs the key unchanged to continue.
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

// The kind a table's metatable forces through __jsontype.
Kind ForcedKind(lua_State* L, int t) {
    if (!lua_getmetatable(L, t)) return Kind::None;
    lua_pushstring(L, kTypeField);
    // A raw read, so a field inherited through the metatable's own __index does not count. Any
    // value other than the two known strings leaves the kind unforced.
    lua_rawget(L, -2);
    Kind k = Kind::None;
    if (lua_type(L, -1) == LUA_TSTRING) {
        std::string_view v = lua_tostring(L, -1);
        if (v == "object") k = Kind::Object;
        if (v == "array") k = Kind::Array;
    }
    lua_pop(L, 2);
    return k;
}

// Guards the narrowing to rapidjson's 32-bit default size type; an unchecked cast would silently
// shorten a huge string.
rapidjson::SizeType Length(std::size_t n) {
    if (n > std::numeric_limits<rapidjson::SizeType>::max()) throw JsonError("cannot encode a string of 4 GiB or more");
    return static_cast<rapidjson::SizeType>(n);
}

// Writes encoder events as text.
template <class Writer>
struct TextSink {
    Writer& w;
    void Null() { w.Null(); }
    void Bool(bool b) { w.Bool(b); }
    void Int64(std::int64_t i) { w.Int64(i); }
    void Double(double d) {
        // Uses FormatNumber so that text from Lua values and from documents spells doubles the
        // same way. RawValue copies the characters as they are.
        std::string text = FormatNumber(d);
        w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
    }
    void String(const char* s, std::size_t n) { w.String(s, Length(n)); }
    void StartArray() { w.StartArray(); }
    void EndArray(rapidjson::SizeType) { w.EndArray(); }
    void StartObject() { w.StartObject(); }
    void Key(const char* s, std::size_t n) { w.Key(s, Length(n)); }
    void EndObject(rapidjson::SizeType) { w.EndObject(); }
};

// Builds a native value from encoder events (the document's own SAX interface).
struct ValueSink {
    NativeDocument& d;
    void Null() { d.Null(); }
    void Bool(bool b) { d.Bool(b); }
    void Int64(std::int64_t i) { d.Int64(i); }
    void Double(double v) { d.Double(v); }
    // Passing true makes the document copy the characters, since the source memory belongs to Lua
    // or to a temporary key.
    void String(const char* s, std::size_t n) { d.String(s, Length(n), true); }
    void StartArray() { d.StartArray(); }
    // Unlike the text writer, the document needs the exact element count, because it takes that
    // many values off its internal stack to form the array.
    void EndArray(rapidjson::SizeType n) { d.EndArray(n); }
    void StartObject() { d.StartObject(); }
    void Key(const char* s, std::size_t n) { d.Key(s, Length(n), true); }
    void EndObject(rapidjson::SizeType n) { d.EndObject(n); }
};

// A table key in its JSON spelling. For an integer key the original number is kept too, since
// looking up "5" would not find the entry stored under 5.
struct Key {
    std::string text;
    bool isInteger = false;
    lua_Integer integer = 0;
};

// Walks a Lua value and sends it to the sink as JSON events.
template <class Sink>
class Encoder {
public:
    Encoder(lua_State* L, Sink& sink, const EncodeOptions& options) : L_(L), sink_(sink), options_(options) {}

    // depth: the tables open around the value.
    void Value(int idx, int depth) {
        switch (lua_type(L_, idx)) {
            case LUA_TNIL: sink_.Null(); return;
            case LUA_TBOOLEAN: sink_.Bool(lua_toboolean(L_, idx) != 0); return;
            case LUA_TNUMBER: Number(idx); return;
            case LUA_TSTRING: {
                std::size_t len = 0;
                const char* s = lua_tolstring(L_, idx, &len);
                sink_.String(s, len);
                return;
            }
            case LUA_TLIGHTUSERDATA:
                // Only this exact address stands for null; other light userdata ends in the error
                // below.
                if (lua_touserdata(L_, idx) == &nullSentinel) {
                    sink_.Null();
                    return;
                }
                break;
            case LUA_TTABLE: Table(idx, depth); return;
            default: break;
        }
        throw JsonError(std::string("cannot encode a ") + luaL_typename(L_, idx));
    }

private:
    // Integral floats lose their float form here: 2.0 is sent as the integer 2, and -0.0 as 0.
    // From 2^53 on, floats stay doubles.
    void Number(int idx) {
        if (lua_isinteger(L_, idx)) {
            sink_.Int64(lua_tointeger(L_, idx));
            return;
        }
        double d = lua_tonumber(L_, idx);
        if (!std::isfinite(d)) throw JsonError("cannot encode NaN or infinity");
        if (std::trunc(d) == d && std::fabs(d) < kExactIntegerLimit)
            sink_.Int64(static_cast<std::int64_t>(d));
        else
            sink_.Double(d);
    }

    void Table(int idx, int depth) {
        int t = lua_absindex(L_, idx);
        // The outermost table has depth 0, so a limit of 1 accepts a flat table and rejects a
        // table inside it, while a limit of 0 rejects tables altogether.
        if (depth >= options_.maxDepth)
            throw DepthError("cannot encode tables nested deeper than " + std::to_string(options_.maxDepth));
        const void* p = lua_topointer(L_, t);
        // open_ holds just the tables on the current path, so a table referenced twice side by
        // side is written twice, and only a real cycle is an error.
        if (std::find(open_.begin(), open_.end(), p) != open_.end())
            throw JsonError("cannot encode a table that contains itself");
        // Every nested table leaves a value on the Lua stack while its contents are encoded, so
        // room has to be reserved again at each level.
        if (!lua_checkstack(L_, 4)) throw JsonError("cannot encode: Lua stack exhausted");
        Kind kind = KindOf(L_, t, options_.emptyAsArray);
        if (kind == Kind::None)
            throw JsonError("cannot encode a table that is neither a sequence nor a string-keyed map");
        open_.push_back(p);
        if (kind == Kind::Array)
            Array(t, depth);
        else
            Object(t, depth);
        open_.pop_back();
    }

    // Writes slots 1 to the raw length. A table forced to be an array may have other keys, which
    // are left out, and a nil inside the range becomes null.
    void Array(int t, int depth) {
        auto n = static_cast<lua_Integer>(lua_rawlen(L_, t));
        sink_.StartArray();
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_rawgeti(L_, t, i);
            Value(-1, depth + 1);
            lua_pop(L_, 1);
        }
        sink_.EndArray(static_cast<rapidjson::SizeType>(n));
    }

    void Object(int t, int depth) {
        // Keys are gathered before any value is written, which allows sorting and ends the
        // lua_next traversal before the recursion starts.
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
                // The text is built from the number, not with lua_tolstring, which would turn the
                // key on the stack into a string and break lua_next. Integer keys get here only
                // when a metatable forces the object kind.
                k.text = std::to_string(k.integer);
            } else {
                std::string type = luaL_typename(L_, -1);
                // Drops the key that lua_next left behind; its type name was copied beforehand.
                lua_pop(L_, 1);
                throw JsonError("cannot encode a table key of type " + type);
            }
            keys.push_back(std::move(k));
        }
        // Sorting compares text, so the integer keys 9 and 10 come out as "10", "9". Without
        // sorting, the order is that of lua_next.
        if (options_.sortKeys)
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
        sink_.StartObject();
        for (const Key& k : keys) {
            sink_.Key(k.text.data(), k.text.size());
            if (k.isInteger) {
                lua_rawgeti(L_, t, k.integer);
            } else {
                lua_pushlstring(L_, k.text.data(), k.text.size());
                lua_rawget(L_, t);
            }
            Value(-1, depth + 1);
            lua_pop(L_, 1);
        }
        sink_.EndObject(static_cast<rapidjson::SizeType>(keys.size()));
    }

    lua_State* L_;
    Sink& sink_;
    EncodeOptions options_;
    std::vector<const void*> open_;
};

// Writes a document value recursively, in the same number format as the Lua encoder.
template <class Writer>
void WriteNative(Writer& w, const NativeValue& v, bool sortKeys) {
    switch (v.GetType()) {
        case rapidjson::kNullType: w.Null(); return;
        case rapidjson::kFalseType: w.Bool(false); return;
        case rapidjson::kTrueType: w.Bool(true); return;
        case rapidjson::kNumberType:
            if (v.IsDouble()) {
                std::string text = FormatNumber(v.GetDouble());
                w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
            } else if (v.IsInt64()) {
                w.Int64(v.GetInt64());
            } else {
                // Reached by integers above the signed 64-bit maximum, such as
                // 9223372036854775808.
                w.Uint64(v.GetUint64());
            }
            return;
        case rapidjson::kStringType: w.String(v.GetString(), v.GetStringLength()); return;
        case rapidjson::kArrayType:
            w.StartArray();
            for (const NativeValue& e : v.GetArray()) WriteNative(w, e, sortKeys);
            w.EndArray();
            return;
        case rapidjson::kObjectType: {
            // Sorting pointers leaves the const value untouched. The stable sort keeps members
            // with equal names in document order.
            std::vector<const NativeValue::Member*> members;
            members.reserve(v.MemberCount());
            for (const auto& m : v.GetObject()) members.push_back(&m);
            if (sortKeys)
                std::stable_sort(members.begin(), members.end(), [](const auto* a, const auto* b) {
                    return std::string_view(a->name.GetString(), a->name.GetStringLength()) <
                           std::string_view(b->name.GetString(), b->name.GetStringLength());
                });
            w.StartObject();
            for (const auto* m : members) {
                w.Key(m->name.GetString(), m->name.GetStringLength());
                WriteNative(w, m->value, sortKeys);
            }
            w.EndObject();
            return;
        }
    }
}

// Pushes exactly one Lua value. Containers are filled while they sit on the stack, so each nesting
// level needs fresh stack space.
template <class Value>
void PushAny(lua_State* L, const Value& v) {
    if (!lua_checkstack(L, 4)) throw JsonError("JSON nested too deeply for the Lua stack");
    switch (v.GetType()) {
        // Null becomes the sentinel, not nil: storing nil in a table would drop the member or
        // leave a hole in the array.
        case rapidjson::kNullType: PushNull(L); return;
        case rapidjson::kFalseType: lua_pushboolean(L, 0); return;
        case rapidjson::kTrueType: lua_pushboolean(L, 1); return;
        case rapidjson::kNumberType:
            // Integers in the signed 64-bit range stay Lua integers; larger unsigned ones and
            // doubles become floats.
            if (v.IsInt64())
                lua_pushinteger(L, v.GetInt64());
            else
                lua_pushnumber(L, v.GetDouble());
            return;
        case rapidjson::kStringType: lua_pushlstring(L, v.GetString(), v.GetStringLength()); return;
        case rapidjson::kArrayType: {
            // The size is only an allocation hint. The cap of 2^24 keeps the cast to int in range,
            // and longer arrays simply grow while being filled.
            lua_createtable(L, static_cast<int>(std::min<rapidjson::SizeType>(v.Size(), 1u << 24)), 0);
            lua_Integer i = 0;
            for (const auto& e : v.GetArray()) {
                PushAny(L, e);
                lua_rawseti(L, -2, ++i);
            }
            PushMarkerMetatable(L, Kind::Array);
            lua_setmetatable(L, -2);
            return;
        }
        case rapidjson::kObjectType: {
            lua_createtable(L, 0, static_cast<int>(std::min<rapidjson::SizeType>(v.MemberCount(), 1u << 24)));
            for (const auto& m : v.GetObject()) {
                lua_pushlstring(L, m.name.GetString(), m.name.GetStringLength());
                PushAny(L, m.value);
                // When a name occurs twice, the later member overwrites the earlier one:
                // {"a":1,"a":2} gives a = 2.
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
        // std::from_chars does not accept a plus sign. The minus is removed as well, so that the
        // magnitude is read first and the sign applied afterwards.
        if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
        // An exponent too long for long long is replaced by half the maximum, which leaves room to
        // add the digit position below without overflow.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
            exponent = std::numeric_limits<long long>::max() / 2;
        if (negative) exponent = -exponent;
        text = text.substr(0, e);
    }
    // Without a decimal point, find returns npos and the minimum places the point after the last
    // digit.
    auto point = static_cast<long long>(std::min(text.find('.'), text.size()));
    auto first = static_cast<long long>(text.find_first_of("123456789"));
    // For "0.00123e-5" the point is at 1 and the first non-zero digit at 4, so the result is -5 +
    // 1 - 4 = -8.
    return exponent + (first < point ? point - 1 - first : point - first);
}

// Builds a document from the reader's events, converting each number itself (rapidjson 1.1.0's
// full-precision conversion gives wrong values for some input: "0e300", "1.8e308",
// "184467440737095516159") and stopping at containers nested deeper than kMaxDepth. A number without
// fraction and exponent that fits 64 bits is an integer; any other number is the nearest double, zero
// when it is too small, and an error when it is too large.
template <class Document, class Stream>
class DocumentBuilder {
public:
    DocumentBuilder(Document& doc, const Stream& in) : doc_(doc), in_(in) {}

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
            // Only the signed range is tried here: 9223372036854775807 stays an integer, while
            // 9223372036854775808 falls through to the double conversion.
            std::int64_t i = 0;
            auto [p, ec] = std::from_chars(s, end, i);
            if (ec == std::errc() && p == end) return doc_.Int64(i);
        }
        double d = 0;
        auto [p, ec] = std::from_chars(s, end, d);
        if (ec == std::errc() && p == end) return doc_.Double(d);
        // std::from_chars reports the same error for both extremes, so the leading power decides:
        // 1e-400 becomes zero and -1e-400 negative zero, while 1e400 is refused.
        if (ec == std::errc::result_out_of_range && p == end && LeadingPowerOfTen(text) < 0)
            return doc_.Double(text.front() == '-' ? -0.0 : 0.0);
        // The reader has already consumed the number, so subtracting its length makes the offset
        // point to its first character.
        return Fail(rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig), in_.Tell() - len);
    }
    bool String(const char* s, rapidjson::SizeType len, bool copy) { return doc_.String(s, len, copy); }
    bool StartObject() { return Open() && doc_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType len, bool copy) { return doc_.Key(s, len, copy); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return doc_.EndObject(members);
    }
    bool StartArray() { return Open() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return doc_.EndArray(elements);
    }

    // Set when the builder stopped the reader.
    const std::string& Error() const { return error_; }

private:
    bool Open() {
        // The container being opened is counted first, so exactly kMaxDepth levels are accepted.
        // EndObject and EndArray undo the count.
        if (++depth_ <= kMaxDepth) return true;
        return Fail("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels", in_.Tell());
    }
    // Returning false stops the reader, whose own error would only say that the handler ended the
    // parse. The real reason is kept in error_.
    bool Fail(const std::string& what, std::size_t offset) {
        error_ = what + " (at offset " + std::to_string(offset) + ")";
        return false;
    }

    Document& doc_;
    const Stream& in_;
    int depth_ = 0;
    std::string error_;
};

// Parses into a local document and swaps it into out only on success, so a failed parse leaves out
// as it was.
template <class Document>
bool ParseInto(std::string_view text, Document& out, std::string& error) {
    using Stream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;
    Document doc;
    rapidjson::ParseResult result;
    std::string builderError;
    auto parse = [&](Document& d) {
        rapidjson::MemoryStream bytes(text.data(), text.size());
        // This stream wrapper skips a UTF-8 byte order mark at the start of the text.
        Stream in(bytes);
        DocumentBuilder<Document, Stream> builder(d, in);
        // Iterative parsing keeps nested input from using up the C++ stack, and numbers arrive as
        // text for RawNumber.
        result = rapidjson::Reader().Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
            in, builder);
        builderError = builder.Error();
        return !result.IsError();
    };
    doc.Populate(parse);
    // Checked first, because a stop by the builder also sets the reader's result to a less
    // specific error.
    if (!builderError.empty()) {
        error = builderError;
        return false;
    }
    if (result.IsError()) {
        error = std::string(rapidjson::GetParseError_En(result.Code())) + " (at offset " +
                std::to_string(result.Offset()) + ")";
        return false;
    }
    out.Swap(doc);
    return true;
}

}  // namespace

void ArgError(int arg, const char* function, const std::string& message) {
    throw JsonError("bad argument #" + std::to_string(arg) + " to '" + function + "' (" + message + ")");
}

// Prefers the __name of a userdata's metatable, so messages can show a class name.
// luaL_getmetafield pushes nothing when the field is absent, which is why the pop happens only
// inside the branch.
std::string TypeName(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TUSERDATA && luaL_getmetafield(L, idx, "__name") != LUA_TNIL) {
        std::string name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "userdata";
        lua_pop(L, 1);
        return name;
    }
    return luaL_typename(L, idx);
}

void SelfError(lua_State* L, int idx, const char* function, const char* className) {
    throw JsonError(std::string("bad self to '") + function + "' (" + className + " expected, got " +
                    TypeName(L, idx) + "; call methods with ':')");
}

// idx is the stack slot and arg the number shown in the message. Numbers are refused, although Lua
// could convert them. The returned view points into Lua's own string, so that string must stay
// reachable while the view is used.
std::string_view CheckString(lua_State* L, int idx, int arg, const char* function) {
    if (lua_type(L, idx) != LUA_TSTRING) ArgError(arg, function, "string expected, got " + TypeName(L, idx));
    std::size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
}

// A missing or nil argument gives the defaults. With a table, both flags are set from it, and an
// absent field means false.
WriteOptions ReadWriteOptions(lua_State* L, int idx, int arg, const char* function) {
    WriteOptions o;
    if (lua_isnoneornil(L, idx)) return o;
    if (lua_type(L, idx) != LUA_TTABLE) ArgError(arg, function, "table expected, got " + TypeName(L, idx));
    idx = lua_absindex(L, idx);
    o.pretty = RawFlag(L, idx, "pretty");
    o.sortKeys = RawFlag(L, idx, "sort_keys");
    return o;
}

EncodeOptions ReadEncodeOptions(lua_State* L, int idx, int arg, const char* function) {
    EncodeOptions o;
    // This call also rejects anything that is neither nil nor a table, so the reads below can rely
    // on a table.
    static_cast<WriteOptions&>(o) = ReadWriteOptions(L, idx, arg, function);
    if (lua_isnoneornil(L, idx)) return o;
    idx = lua_absindex(L, idx);
    o.emptyAsArray = RawFlag(L, idx, "empty_table_as_array");
    lua_pushstring(L, "max_depth");
    lua_rawget(L, idx);
    if (!lua_isnil(L, -1)) {
        int isInteger = 0;
        // The type test refuses numeric strings such as "5". A float with an integral value such
        // as 5.0 is accepted, while 5.5 leaves isInteger at 0.
        lua_Integer n = lua_type(L, -1) == LUA_TNUMBER ? lua_tointegerx(L, -1, &isInteger) : 0;
        lua_pop(L, 1);
        if (!isInteger || n < 0 || n > kMaxDepth)
            ArgError(arg, function, "max_depth must be an integer from 0 to " + std::to_string(kMaxDepth));
        o.maxDepth = static_cast<int>(n);
    } else {
        lua_pop(L, 1);
    }
    return o;
}

// Expects a finite number, since the parsing below relies on an exponent being present. Either
// zero gives "0", and integral values below 2^53 have no fraction, so 3.0 gives "3".
std::string FormatNumber(double d) {
    if (d == 0) return "0";
    if (std::trunc(d) == d && std::fabs(d) < kExactIntegerLimit) return std::to_string(static_cast<std::int64_t>(d));
    // The shortest digits that read back as d: "-d.ddde-7".
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    std::size_t e = sci.find('e');
    int exponent = 0;
    // Steps over a plus sign, which std::from_chars refuses, but leaves a minus for it to read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    std::string digits(sci.substr(0, e));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    auto n = static_cast<int>(digits.size());
    // Exponents from -6 to 20 are written in plain decimal form, all others in scientific form.
    if (exponent < -6 || exponent > 20) {
        // 1e21, 1.5e-7
        out += digits[0];
        if (n > 1) out.append(".").append(digits, 1);
        out += 'e';
        out += std::to_string(exponent);
    } else if (exponent + 1 >= n) {
        // 9007199254740992.0: integral, but beyond the exact integers, so it stays a float.
        out.append(digits).append(static_cast<std::size_t>(exponent + 1 - n), '0').append(".0");
    } else if (exponent >= 0) {
        // Splits the digits after exponent + 1 places: 1234.5 has digits "12345" and exponent 3,
        // which gives "1234" and "5".
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1)).append(".").append(digits, static_cast<std::size_t>(exponent + 1));
    } else {
        // For 0.00015 the digits are "15" and the exponent is -4, so three zeros follow the point.
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    }
    return out;
}

// The two writers are unrelated types, so the generic lambda is instantiated once for each. An
// encoding error leaves by exception, and the partial buffer is discarded.
std::string EncodeLua(lua_State* L, int idx, const EncodeOptions& options) {
    rapidjson::StringBuffer buffer;
    auto run = [&](auto& writer) {
        TextSink<std::remove_reference_t<decltype(writer)>> sink{writer};
        Encoder<decltype(sink)>(L, sink, options).Value(idx, 0);
    };
    if (options.pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
        run(w);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        run(w);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Builds into a local document, so if the encoder throws, out still has its previous content.
void LuaToValue(lua_State* L, int idx, NativeDocument& out, int maxDepth) {
    idx = lua_absindex(L, idx);
    NativeDocument doc;
    auto build = [&](NativeDocument& d) {
        ValueSink sink{d};
        EncodeOptions options;
        options.maxDepth = maxDepth;
        Encoder<ValueSink>(L, sink, options).Value(idx, 0);
        return true;
    };
    doc.Populate(build);
    out.Swap(doc);
}

std::string WriteJson(const NativeValue& value, const WriteOptions& options) {
    rapidjson::StringBuffer buffer;
    if (options.pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
        WriteNative(w, value, options.sortKeys);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        WriteNative(w, value, options.sortKeys);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool ParseJson(std::string_view text, rapidjson::Document& out, std::string& error) {
    return ParseInto(text, out, error);
}

bool ParseJson(std::string_view text, NativeDocument& out, std::string& error) { return ParseInto(text, out, error); }

void PushValue(lua_State* L, const rapidjson::Value& value) { PushAny(L, value); }
void PushValue(lua_State* L, const NativeValue& value) { PushAny(L, value); }

std::string ReadFile(const std::string& path) {
    std::error_code ec;
    // Tested separately because on some platforms a stream can open a directory and fail only when
    // reading. The error code overload keeps a failed lookup from throwing, so a missing file is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) throw JsonError("cannot open '" + path + "' (it is a directory)");
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int e = errno;
        throw JsonError("cannot open '" + path + "'" +
                        (e ? " (" + std::error_code(e, std::generic_category()).message() + ")" : ""));
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw JsonError("cannot read '" + path + "'");
    return text;
}

// Writes the text to a file beside the target and then renames it over the target, so a failed
// write leaves the existing file untouched. Failures are reported through the return value and
// error.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open '" + tmp + "' for writing";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes out the buffered data so that a write failure, such as a full disk, shows in the
        // stream state tested next.
        out.flush();
        if (!out) {
            error = "cannot write '" + tmp + "'";
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // The block above has closed the stream by now, which matters on systems that refuse to rename
    // an open file.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace '" + path + "': " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Pushes nil if the markers were never created on this state; setting that as a metatable would
// leave the table unmarked.
void PushMarkerMetatable(lua_State* L, Kind kind) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, kind == Kind::Array ? &arrayMetaKey : &objectMetaKey);
}

// A marker wins over the contents. The index must be absolute, as Measure requires.
Kind KindOf(lua_State* L, int t, bool emptyAsArray) {
    Kind forced = ForcedKind(L, t);
    if (forced != Kind::None) return forced;
    Shape s = Measure(L, t);
    if (s.count == 0) return emptyAsArray ? Kind::Array : Kind::Object;
    // Keys are distinct, so if all are positive integers and the largest equals their count, they
    // are exactly 1 to n. Keys 1, 2 and 4 give a count of 3 but a maximum of 4, so such a table is
    // no array.
    if (s.positiveInts == s.count && s.maxIndex == s.count) return Kind::Array;
    if (s.strings == s.count) return Kind::Object;
    return Kind::None;
}

void EnsureMarkerMetatables(lua_State* L) {
    for (auto [key, name] : {std::pair{&objectMetaKey, "object"}, std::pair{&arrayMetaKey, "array"}}) {
        // Existing markers are kept when this runs again, because MarkTable recognises them by
        // identity and earlier tables still refer to them.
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

void PushNull(lua_State* L) { lua_pushlightuserdata(L, &nullSentinel); }

// Sets or changes the kind of a table without discarding a metatable that the script gave it.
void MarkTable(lua_State* L, int t, Kind kind) {
    t = lua_absindex(L, t);
    const char* name = kind == Kind::Array ? "array" : "object";
    if (lua_getmetatable(L, t)) {
        PushMarkerMetatable(L, Kind::Array);
        PushMarkerMetatable(L, Kind::Object);
        // The stack now holds the table's metatable at -3, the array marker at -2 and the object
        // marker at -1.
        bool own = !lua_rawequal(L, -1, -3) && !lua_rawequal(L, -2, -3);
        lua_pop(L, 2);
        if (own) {
            // A metatable of the script's own: the marker becomes one of its fields.
            lua_pushstring(L, kTypeField);
            lua_pushstring(L, name);
            lua_rawset(L, -3);
            lua_pop(L, 1);
            return;
        }
        // The table has a shared marker. It is replaced below and not edited, since a change to it
        // would affect every table that uses it.
        lua_pop(L, 1);
    }
    PushMarkerMetatable(L, kind);
    lua_setmetatable(L, t);
}

}  // namespace vornel::lua::json
