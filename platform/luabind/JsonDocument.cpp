/*
 * Implements the methods of the document userdata. A pointer is first split into tokens, which
 * `get` walks with Find without changing anything. `set` works in stages: it checks depth, builds
 * the new value apart from the document, lets CheckPath prove the location reachable, and only
 * then lets Create change the tree. Text and files pass through the codec's parse and write
 * functions, with failures either returned by PushOutcome or thrown as JsonError for Guarded to
 * raise. RegisterUserdataType must have run for a type before a userdata of it is made.
 */
#include "platform/luabind/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/luabind/Guard.h"

namespace vornel::lua::json {

namespace {

// One reference token of a JSON pointer, unescaped.
struct Token {
    std::string name;
    std::size_t start = 0;  // offset of its '/' in the pointer text
    bool isIndex = false;   // digits without a leading zero that fit an array index
    rapidjson::SizeType index = 0;
};

// An empty pointer gives no tokens and so means the root, while "/" gives one token with an empty
// name. "/a~1b/0" gives "a/b" with start 0 and "0" with start 5 and index 0.
std::vector<Token> ParsePointer(std::string_view text, int arg, const char* function) {
    std::vector<Token> tokens;
    if (text.empty()) return tokens;
    auto fail = [&](const std::string& why) {
        ArgError(arg, function, "invalid JSON pointer '" + std::string(text) + "': " + why);
    };
    if (text.front() != '/') fail("it must be empty or begin with '/'");
    for (std::size_t i = 0; i < text.size();) {
        Token t;
        // Here `i` is always at a '/': the first character was checked above, and the inner loop
        // stops only at the next '/' or at the end.
        t.start = i++;
        while (i < text.size() && text[i] != '/') {
            char c = text[i++];
            if (c == '~') {
                // The end test must come first, or a trailing '~' would read past the text.
                if (i == text.size() || (text[i] != '0' && text[i] != '1')) fail("'~' must be followed by 0 or 1");
                c = text[i++] == '0' ? '~' : '/';
            }
            t.name += c;
        }
        const std::string& n = t.name;
        // "0" and "12" pass; "", "01" and "-" stay plain names.
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos && (n == "0" || n[0] != '0')) {
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), t.index);
            // Digits too large for the type leave isIndex false, so the token can still name an
            // object member but never an array element.
            t.isIndex = ec == std::errc() && t.index < std::numeric_limits<rapidjson::SizeType>::max();
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// With duplicate names the last member counts, as in the table decode gives.
NativeValue* LastMember(NativeValue& object, std::string_view name) {
    NativeValue* found = nullptr;
    // No early exit on a match: in {"a":1,"a":2} the search for "a" has to reach the 2.
    for (auto& m : object.GetObject())
        if (std::string_view(m.name.GetString(), m.name.GetStringLength()) == name) found = &m.value;
    return found;
}

// Returns a pointer into `root`, or nullptr when a step is missing. An object looks its token up
// by name even if it is all digits; an array accepts only an index below its size, so "-" finds
// nothing there.
NativeValue* Find(NativeValue& root, const std::vector<Token>& tokens) {
    NativeValue* v = &root;
    for (const Token& t : tokens) {
        if (v->IsObject()) {
            v = LastMember(*v, t.name);
            if (!v) return nullptr;
        } else if (v->IsArray() && t.isIndex && t.index < v->Size()) {
            v = &(*v)[t.index];
        } else {
            return nullptr;
        }
    }
    return v;
}

// CheckPath calls this after ruling out null, objects and arrays, which is why whatever is left
// must be a string.
const char* KindName(const NativeValue& v) {
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    return "a string";
}

// Raises when `set` cannot reach the location: a boolean, number or string on the way, or an array
// token that is neither an index up to its size nor "-". Missing objects and arrays can be created.
void CheckPath(NativeValue& root, std::string_view pointer, const std::vector<Token>& tokens) {
    NativeValue* v = &root;
    for (const Token& t : tokens) {
        // Names the part already walked: for "/a/b" the second token starts at 2, so a number at
        // "a" is reported as '/a'.
        std::string where = "cannot set '" + std::string(pointer) + "': '" + std::string(pointer.substr(0, t.start)) + "'";
        // Below a null everything is still to be created, so no later token can fail.
        if (v->IsNull()) return;
        if (v->IsObject()) {
            v = LastMember(*v, t.name);
            if (!v) return;
        } else if (v->IsArray()) {
            if (t.name == "-") return;
            if (!t.isIndex) throw JsonError(where + " is an array and '" + t.name + "' is not an index");
            // Appending makes a fresh null element, and the remaining tokens are built below it.
            if (t.index == v->Size()) return;
            if (t.index > v->Size())
                throw JsonError(where + " has " + std::to_string(v->Size()) + " elements, so the index " +
                                std::to_string(t.index) + " is past its end");
            v = &(*v)[t.index];
        } else {
            throw JsonError(where + " is " + KindName(*v) + ", not an object or array");
        }
    }
}

// The location of the pointer, made by creating what is missing: a null on the way becomes an array when
// the token is "0" or "-" and an object otherwise; "-" and the index equal to an array's size append.
NativeValue& Create(NativeDocument& doc, const std::vector<Token>& tokens) {
    // Relies on CheckPath having accepted the same tokens: the array branches below don't test
    // isIndex or the upper bound again. On a null document "/a/0/b" yields {"a":[{"b":null}]}, and
    // the reference returned is to that last null.
    auto& a = doc.GetAllocator();
    NativeValue* v = &doc;
    for (const Token& t : tokens) {
        if (v->IsNull()) {
            // isIndex has to be tested as well, because a token that is a plain name also has
            // index 0.
            if (t.name == "-" || (t.isIndex && t.index == 0))
                v->SetArray();
            else
                v->SetObject();
        }
        if (v->IsObject()) {
            NativeValue* m = LastMember(*v, t.name);
            if (!m) {
                v->AddMember(NativeValue(t.name.data(), static_cast<rapidjson::SizeType>(t.name.size()), a), NativeValue(), a);
                // Fetched after AddMember, which may move the member storage; the new member is
                // the last one.
                m = &(v->MemberEnd() - 1)->value;
            }
            v = m;
        } else if (t.name == "-" || t.index == v->Size()) {
            v->PushBack(NativeValue(), a);
            v = &(*v)[v->Size() - 1];
        } else {
            v = &(*v)[t.index];
        }
    }
    return *v;
}

// Counts container levels: 0 for a scalar, 1 for [] and 2 for [[1]].
int Depth(const NativeValue& v) {
    int deepest = 0;
    if (v.IsArray())
        for (const auto& e : v.GetArray()) deepest = std::max(deepest, Depth(e));
    else if (v.IsObject())
        for (const auto& m : v.GetObject()) deepest = std::max(deepest, Depth(m.value));
    else
        return 0;
    return deepest + 1;
}

// true, or false and the message: what the document's parse, load and save return.
int PushOutcome(lua_State* L, bool ok, const std::string& error) {
    lua_pushboolean(L, ok ? 1 : 0);
    if (ok) return 1;
    lua_pushlstring(L, error.data(), error.size());
    return 2;
}

int Parse(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.parse");
    std::string_view text = CheckString(L, 2, 1, "Document.parse");
    std::string error;
    // `error` goes to PushOutcome by reference, so the message is read only after ParseJson has
    // filled it in.
    return PushOutcome(L, ParseJson(text, doc, error), error);
}

int Stringify(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.stringify");
    std::string text = WriteJson(doc, ReadWriteOptions(L, 2, 1, "Document.stringify"));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int Get(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.get");
    std::vector<Token> tokens = ParsePointer(CheckString(L, 2, 1, "Document.get"), 1, "Document.get");
    // A null that exists is found and comes back as the sentinel; the third argument is used only
    // when the pointer leads nowhere.
    if (const NativeValue* v = Find(doc, tokens))
        PushValue(L, *v);
    else if (lua_gettop(L) >= 3)
        lua_pushvalue(L, 3);
    else
        lua_pushnil(L);
    return 1;
}

int Set(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.set");
    std::string_view pointer = CheckString(L, 2, 1, "Document.set");
    std::vector<Token> tokens = ParsePointer(pointer, 1, "Document.set");
    // Only an absent argument is refused here; an explicit nil goes on to the conversion.
    if (lua_gettop(L) < 3) ArgError(2, "Document.set", "value expected");
    std::string tooDeep = "cannot set '" + std::string(pointer) + "': the document would nest deeper than " +
                          std::to_string(kMaxDepth) + " levels";
    // Each token puts one container above the value, so "/a/b" leaves 998 of the 1000 levels. The
    // signed type lets an overlong pointer come out negative instead of wrapping.
    auto room = kMaxDepth - static_cast<long long>(tokens.size());
    if (room < 0) throw JsonError(tooDeep);
    NativeDocument value;
    if (const NativeDocument* source = ToDocument(L, 3)) {
        if (Depth(*source) > room) throw JsonError(tooDeep);
        // A deep copy, so a document can even be set inside itself: it receives its state from
        // before the change.
        value.CopyFrom(*source, value.GetAllocator());
    } else {
        try {
            LuaToValue(L, 3, value, static_cast<int>(room));
        } catch (const DepthError&) {
            throw JsonError(tooDeep);
        }
    }
    // Must precede Create, which alters the tree as it walks; a refused `set` therefore leaves the
    // document untouched.
    CheckPath(doc, pointer, tokens);
    // rapidjson's assignment moves the value. Moving between two documents works because
    // CrtAllocator keeps no state, so either side can free the memory.
    Create(doc, tokens) = static_cast<NativeValue&>(value);
    return 0;
}

int Save(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.save");
    std::string path(CheckString(L, 2, 1, "Document.save"));
    // The text is complete before the file is touched, so an error in the options leaves the
    // target alone.
    std::string text = WriteJson(doc, ReadWriteOptions(L, 3, 2, "Document.save"));
    std::string error;
    return PushOutcome(L, WriteFileAtomically(path, text, error), error);
}

int LoadFile(lua_State* L) {
    NativeDocument& doc = CheckSelf<NativeDocument>(L, kDocumentType, "Document.load");
    // An unreadable file raises, whereas invalid JSON in a readable one is returned as false and a
    // message.
    std::string text = ReadFile(std::string(CheckString(L, 2, 1, "Document.load")));
    std::string error;
    return PushOutcome(L, ParseJson(text, doc, error), error);
}

// __index of the module's userdata: the methods (upvalue 1), and an error for any other name.
int Index(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    // A key that is not a string is reported by its type, so doc[1] complains about member
    // 'number'.
    std::string name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : TypeName(L, 2);
    lua_pushstring(L, "__name");
    lua_rawget(L, lua_upvalueindex(2));
    std::string type = lua_tostring(L, -1);
    throw JsonError("attempt to access unknown member '" + name + "' of '" + type + "'");
}

}  // namespace

void RegisterUserdataType(lua_State* L, const char* name, const luaL_Reg* methods, lua_CFunction gc) {
    if (!luaL_newmetatable(L, name)) {
        // luaL_newmetatable pushes the existing metatable even when it creates nothing.
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_newtable(L);
    luaL_setfuncs(L, methods, 0);
    // The closure takes the methods table as upvalue 1 and the metatable as upvalue 2, where Index
    // reads `__name`.
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, Guarded<Index>, 2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
}

void ReadDocumentArgument(lua_State* L, int idx, int arg, const char* function, NativeDocument& out) {
    // Tests the exact type, so a number is converted as a value and not read as JSON text.
    if (lua_type(L, idx) == LUA_TSTRING) {
        std::string error;
        if (!ParseJson(CheckString(L, idx, arg, function), out, error)) ArgError(arg, function, error);
    } else if (const NativeDocument* source = ToDocument(L, idx)) {
        NativeDocument copy;
        copy.CopyFrom(*source, copy.GetAllocator());
        // The swap hands the former content of `out` to `copy`, which frees it on leaving the
        // block.
        out.Swap(copy);
    } else {
        LuaToValue(L, idx, out, kMaxDepth);
    }
}

int NewDocument(lua_State* L) {
    bool hasValue = !lua_isnoneornil(L, 1);
    // The unique_ptr frees the document if reading the argument throws.
    auto doc = std::make_unique<NativeDocument>();
    if (hasValue) ReadDocumentArgument(L, 1, 1, "Document", *doc);
    NewBox<NativeDocument>(L, kDocumentType)->object = doc.release();
    return 1;
}

void RegisterDocumentType(lua_State* L) {
    static const luaL_Reg methods[] = {{"parse", Guarded<Parse>}, {"stringify", Guarded<Stringify>},
                                       {"get", Guarded<Get>},     {"set", Guarded<Set>},
                                       {"save", Guarded<Save>},   {"load", Guarded<LoadFile>},
                                       {nullptr, nullptr}};
    // CollectBox empties the box, so a method called on a collected document raises an error.
    RegisterUserdataType(L, kDocumentType, methods, Guarded<CollectBox<NativeDocument, kDocumentType>>);
}

}  // namespace vornel::lua::json
