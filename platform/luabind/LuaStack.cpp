/*
 * Moves values between Lua stack slots and Any, checks arguments against declared parameters and
 * runs protected calls. PushAny and ToAny are the two directions; Lua values without a C++ form
 * cross as a LuaValue and are unwrapped again by PushForeign. ArgScore rates how well a slot fits
 * a parameter without throwing, while CheckArg converts it or throws through ThrowArgError.
 * ProtectedCall and TracebackHandler work as a pair: the handler packs message and traceback into
 * a table, and ProtectedCall unpacks it into a LuaError.
 */
#include "platform/luabind/LuaStack.h"

#include <cmath>
#include <limits>

#include <lua.hpp>

#include "platform/luabind/Guard.h"
#include "platform/luabind/LuaContext.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaUserdata.h"
#include "platform/luabind/LuaValue.h"
#include "platform/luabind/NativeFunction.h"

namespace vornel::lua {

namespace {

// Runs a native function called from Lua: upvalue 1 is the userdata that PushForeign bound to the
// closure, and stack slots 1 to n are the arguments. It returns one value even when Invoke yields
// none, which scripts see as nil.
int CallNativeImpl(lua_State* L) {
    auto* ud = LuaUserdata::At(L, lua_upvalueindex(1));
    auto* fn = static_cast<const NativeFunction*>(ud->value.AsForeign().get());
    int n = lua_gettop(L);
    std::vector<Any> args;
    args.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) args.push_back(ToAny(L, i));
    PushAny(L, fn->Invoke(args));
    return 1;
}

void PushForeign(lua_State* L, const std::shared_ptr<ForeignValue>& f) {
    if (auto* lv = dynamic_cast<const LuaValue*>(f.get())) {
        const LuaRef& ref = lv->Ref();
        // Registry numbers mean something only in the state that issued them, so a live reference
        // from another root is refused. A closed one passes the test and is pushed as nil.
        if (ref.State() && ref.Root() != LuaContext::From(L).root)
            throw BindingError("a Lua value cannot move to another Lua state");
        ref.Push(L);
        return;
    }
    auto& binder = LuaContext::From(L).binder;
    if (auto view = std::dynamic_pointer_cast<ContainerView>(f)) {
        binder.PushView(L, view);
        return;
    }
    binder.PushOpaque(L, Any(f));
    // The closure takes the userdata just pushed as its upvalue, so the script gets a callable
    // function and the userdata keeps the native function alive.
    if (dynamic_cast<const NativeFunction*>(f.get())) lua_pushcclosure(L, Guarded<CallNativeImpl>, 1);
}

// The finite test is needed because floor of infinity equals infinity.
bool IsIntegral(double d) { return std::isfinite(d) && std::floor(d) == d; }

}  // namespace

void PushAny(lua_State* L, const Any& v) {
    switch (v.GetKind()) {
        case Any::Kind::None: lua_pushnil(L); return;
        case Any::Kind::Bool: lua_pushboolean(L, v.AsBool()); return;
        case Any::Kind::Int: lua_pushinteger(L, v.AsInt()); return;
        case Any::Kind::Float: lua_pushnumber(L, v.AsFloat()); return;
        case Any::Kind::String: lua_pushlstring(L, v.AsString().data(), v.AsString().size()); return;
        case Any::Kind::Bytes: {
            const Bytes& b = v.AsBytes();
            lua_pushlstring(L, reinterpret_cast<const char*>(b.data()), b.size());
            return;
        }
        case Any::Kind::Object: LuaContext::From(L).binder.PushObject(L, v.AsObject()); return;
        case Any::Kind::Value: LuaContext::From(L).binder.PushValue(L, v); return;
        case Any::Kind::Foreign: PushForeign(L, v.AsForeign()); return;
    }
    lua_pushnil(L);
}

Any ToAny(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Any(lua_toboolean(L, idx) != 0);
        case LUA_TNUMBER:
            // The number subtype is kept: 3 becomes an Int and 3.0 a Float.
            if (lua_isinteger(L, idx)) return Any(static_cast<std::int64_t>(lua_tointeger(L, idx)));
            return Any(static_cast<double>(lua_tonumber(L, idx)));
        case LUA_TSTRING: {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            return Any(std::string(s, len));
        }
        case LUA_TUSERDATA:
            if (auto* ud = LuaUserdata::At(L, idx)) {
                switch (ud->kind) {
                    case LuaUserdata::Kind::Object: return Any(ud->object);
                    case LuaUserdata::Kind::Value:
                        return ud->type && ud->type->box ? ud->type->box(ud->Self()) : ud->value;
                    case LuaUserdata::Kind::View: return Any(std::shared_ptr<ForeignValue>(ud->view));
                    case LuaUserdata::Kind::Opaque: return ud->value;
                }
            }
            // Userdata that is not the binding's own is kept by reference, like tables and
            // functions.
            break;
        default: break;
    }
    return Any(std::shared_ptr<ForeignValue>(std::make_shared<LuaValue>(LuaRef::At(L, idx))));
}

void ThrowArgError(const ArgSite& site, const std::string& message) {
    if (site.pos == 0) throw BindingError("bad value for '" + site.name + "' (" + message + ")");
    throw BindingError("bad argument #" + std::to_string(site.pos) + " to '" + site.name + "' (" + message + ")");
}

std::string DescribeSlot(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TNONE) return "no value";
    if (auto* ud = LuaUserdata::At(L, idx)) return ud->Name();
    return luaL_typename(L, idx);
}

std::string Mismatch(lua_State* L, int idx, std::string_view expected) {
    return std::string(expected) + " expected, got " + DescribeSlot(L, idx);
}

// Accepts integers and floats with a whole value: 3.0 gives 3, while 3.5 and the string "3" throw.
// min and max are inclusive.
std::int64_t CheckInteger(lua_State* L, int idx, const ArgSite& site, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    if (lua_isinteger(L, idx)) {
        v = lua_tointeger(L, idx);
    } else if (lua_type(L, idx) == LUA_TNUMBER) {
        double d = lua_tonumber(L, idx);
        // The bounds are minus and plus 2^63. The lower one fits in int64 and is allowed, the
        // upper one is one past the maximum and is refused, since casting it would be undefined.
        if (!IsIntegral(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            ThrowArgError(site, "number has no integer representation");
        v = static_cast<std::int64_t>(d);
    } else {
        ThrowArgError(site, Mismatch(L, idx, "number"));
    }
    if (v < min || v > max) ThrowArgError(site, "number out of range for int32");
    return v;
}

double CheckNumber(lua_State* L, int idx, const ArgSite& site) {
    if (lua_type(L, idx) != LUA_TNUMBER) ThrowArgError(site, Mismatch(L, idx, "number"));
    return lua_tonumber(L, idx);
}

bool CheckBool(lua_State* L, int idx, const ArgSite& site) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) ThrowArgError(site, Mismatch(L, idx, "boolean"));
    return lua_toboolean(L, idx) != 0;
}

std::string_view CheckString(lua_State* L, int idx, const ArgSite& site) {
    int t = lua_type(L, idx);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) ThrowArgError(site, Mismatch(L, idx, "string"));
    std::size_t len = 0;
    // A number is converted to a string in its stack slot, and the view points into Lua's memory,
    // so it holds only while that slot keeps the string.
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
}

namespace {

const char* ExpectedName(const ParamInfo& p) {
    if (p.type) return p.type->Name().c_str();
    switch (p.kind) {
        case ValueType::Object: return "object";
        case ValueType::Value: return "value";
        default: return "?";
    }
}

// An object may be of a class derived from the parameter's type, but a value must have exactly
// that type. A parameter with no type accepts whatever has the right kind.
Any CheckUserdataArg(lua_State* L, int idx, const ParamInfo& param, const ArgSite& site) {
    auto* ud = LuaUserdata::At(L, idx);
    bool object = param.kind == ValueType::Object;
    if (!ud || ud->kind != (object ? LuaUserdata::Kind::Object : LuaUserdata::Kind::Value))
        ThrowArgError(site, Mismatch(L, idx, ExpectedName(param)));
    if (param.type) {
        bool fits = object ? (ud->type && ud->type->IsA(*param.type)) : ud->type == param.type;
        if (!fits) ThrowArgError(site, Mismatch(L, idx, ExpectedName(param)));
    }
    return ToAny(L, idx);
}

}  // namespace

// Nil or a missing argument becomes a none Any for strings, bytes, objects, functions and
// containers, and for a value only when the parameter is optional. Booleans, numbers and enums
// throw on it.
Any CheckArg(lua_State* L, int idx, const ParamInfo& param, const ArgSite& site) {
    int t = lua_type(L, idx);
    bool absent = t == LUA_TNIL || t == LUA_TNONE;
    switch (param.kind) {
        case ValueType::Void:
        case ValueType::Any: return ToAny(L, idx);
        case ValueType::Bool: return Any(CheckBool(L, idx, site));
        case ValueType::Int32:
            return Any(CheckInteger(L, idx, site, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
        case ValueType::Int64:
        case ValueType::Enum:
            return Any(CheckInteger(L, idx, site, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max()));
        case ValueType::Float:
        case ValueType::Double: return Any(CheckNumber(L, idx, site));
        case ValueType::String:
            if (absent) return {};
            return Any(std::string(CheckString(L, idx, site)));
        case ValueType::Bytes: {
            if (absent) return {};
            // Unlike String, Bytes takes no numbers.
            if (t != LUA_TSTRING) ThrowArgError(site, Mismatch(L, idx, "string"));
            std::size_t len = 0;
            auto* s = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, idx, &len));
            return Any(Bytes(s, s + len));
        }
        case ValueType::Object:
            if (absent) return {};
            return CheckUserdataArg(L, idx, param, site);
        case ValueType::Value:
            if (absent && param.optional) return {};
            return CheckUserdataArg(L, idx, param, site);
        case ValueType::Function:
            if (absent) return {};
            if (t != LUA_TFUNCTION) ThrowArgError(site, Mismatch(L, idx, "function"));
            return ToAny(L, idx);
        case ValueType::Array:
        case ValueType::List:
        case ValueType::Map: {
            if (absent) return {};
            auto* ud = LuaUserdata::At(L, idx);
            if (t != LUA_TTABLE && !(ud && ud->kind == LuaUserdata::Kind::View))
                ThrowArgError(site, Mismatch(L, idx, "table"));
            return ToAny(L, idx);
        }
    }
    return ToAny(L, idx);
}

// Whole numbers show how the scores separate candidates: 3 scores 2 for Int64 and 1 for Double,
// 3.0 scores 1 and 2, and 3.5 scores 0 and 2. The size of an integer is not looked at, so CheckArg
// can still throw for one that scored.
int ArgScore(lua_State* L, int idx, const ParamInfo& param) {
    int t = lua_type(L, idx);
    bool absent = t == LUA_TNIL || t == LUA_TNONE;
    auto* ud = t == LUA_TUSERDATA ? LuaUserdata::At(L, idx) : nullptr;
    switch (param.kind) {
        case ValueType::Void:
        case ValueType::Any: return 1;
        case ValueType::Bool: return t == LUA_TBOOLEAN ? 2 : 0;
        case ValueType::Int32:
        case ValueType::Int64:
        case ValueType::Enum:
            if (lua_isinteger(L, idx)) return 2;
            return t == LUA_TNUMBER && IsIntegral(lua_tonumber(L, idx)) ? 1 : 0;
        case ValueType::Float:
        case ValueType::Double:
            if (t != LUA_TNUMBER) return 0;
            return lua_isinteger(L, idx) ? 1 : 2;
        case ValueType::String: return t == LUA_TSTRING ? 2 : (t == LUA_TNUMBER || absent ? 1 : 0);
        case ValueType::Bytes: return t == LUA_TSTRING ? 2 : (absent ? 1 : 0);
        case ValueType::Object:
            if (absent) return 1;
            if (!ud || ud->kind != LuaUserdata::Kind::Object) return 0;
            if (!param.type) return 1;
            // The exact class scores above a base class.
            if (ud->type == param.type) return 2;
            return ud->type && ud->type->IsA(*param.type) ? 1 : 0;
        case ValueType::Value:
            if (!ud || ud->kind != LuaUserdata::Kind::Value) return absent && param.optional ? 1 : 0;
            return !param.type || ud->type == param.type ? 2 : 0;
        case ValueType::Function: return t == LUA_TFUNCTION ? 2 : (absent ? 1 : 0);
        case ValueType::Array:
        case ValueType::List:
        case ValueType::Map:
            if (t == LUA_TTABLE || (ud && ud->kind == LuaUserdata::Kind::View)) return 2;
            return absent ? 1 : 0;
    }
    return 0;
}

// Runs before the failed call is unwound, so the traceback still shows where the error arose. Lua
// leaves the handler's single result as the pcall error value.
int TracebackHandler(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        lua_pushvalue(L, 1);
    } else if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
        // the metamethod's text is on the stack
    } else {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    lua_createtable(L, 2, 0);
    // Moves the table below the text, so that rawseti can pop the text into field 1.
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    // Level 1 leaves this handler, which is level 0, out of the traceback.
    luaL_traceback(L, L, nullptr, 1);
    lua_rawseti(L, -2, 2);
    return 1;
}

// Replaces the function and its arguments with the results. With the top at 7 and two arguments
// the function is at 5; the handler goes in at 5 and the function moves to 6. After success,
// removing the handler brings the results down to start at 5.
void ProtectedCall(lua_State* L, int nargs, int nresults) {
    int fn = lua_gettop(L) - nargs;
    lua_pushcfunction(L, TracebackHandler);
    lua_insert(L, fn);
    int status = lua_pcall(L, nargs, nresults, fn);
    if (status == LUA_OK) {
        lua_remove(L, fn);
        return;
    }
    std::string message, traceback;
    if (lua_type(L, -1) == LUA_TTABLE) {
        lua_rawgeti(L, -1, 1);
        message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_rawgeti(L, -2, 2);
        traceback = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 2);
    } else if (const char* s = lua_tostring(L, -1)) {
        message = s;  // memory errors bypass the handler
    }
    // The strings were copied first because this drops the error object. The stack ends just below
    // where the function stood.
    lua_settop(L, fn - 1);
    throw LuaError(message, traceback);
}

}  // namespace vornel::lua
