#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Type.h"
#include "platform/luabind/BindingError.h"

struct lua_State;

namespace vornel::lua {

// Conversions between Lua stack slots and Any. Tables, functions and other Lua values that
// have no C++ form travel as a LuaValue (a ForeignValue holding a reference), so they come
// back as the same Lua value.
void PushAny(lua_State* L, const Any& v);
Any ToAny(lua_State* L, int idx);

// Where an argument goes, for messages: "bad argument #pos to 'name' (...)"; position 0 is the
// value written to a property: "bad value for 'name' (...)".
struct ArgSite {
    const std::string& name;
    int pos;
};

[[noreturn]] void ThrowArgError(const ArgSite& site, const std::string& message);
// "number expected, got string": the expected kind and what the slot holds.
std::string Mismatch(lua_State* L, int idx, std::string_view expected);
// The Lua type name, or the class name for the binding's userdata, "no value" for none.
std::string DescribeSlot(lua_State* L, int idx);

// Strict conversion of an argument to what the parameter declares; throws BindingError.
Any CheckArg(lua_State* L, int idx, const ParamInfo& param, const ArgSite& site);
// 0 when the slot cannot convert to the parameter, 1 when it converts, 2 when it matches exactly.
int ArgScore(lua_State* L, int idx, const ParamInfo& param);

std::int64_t CheckInteger(lua_State* L, int idx, const ArgSite& site, std::int64_t min, std::int64_t max);
double CheckNumber(lua_State* L, int idx, const ArgSite& site);
bool CheckBool(lua_State* L, int idx, const ArgSite& site);
std::string_view CheckString(lua_State* L, int idx, const ArgSite& site);

// Lua's message handler for protected calls: turns the error into a table {message, traceback}.
int TracebackHandler(lua_State* L);
// Calls the function below nargs arguments at the top with TracebackHandler; throws LuaError.
void ProtectedCall(lua_State* L, int nargs, int nresults);

}  // namespace vornel::lua
