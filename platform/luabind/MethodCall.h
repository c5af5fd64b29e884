#pragma once

#include <string>
#include <vector>

#include "platform/luabind/LuaUserdata.h"
#include "platform/luabind/MemberBinding.h"

struct lua_State;

namespace vornel::lua {

// The instance at stack slot 1 as a pointer to `owner`'s instance; throws BindingError for a
// wrong self or a destroyed object. `member` names the member for messages.
void* CheckSelf(lua_State* L, const TypeInfo& owner, const std::string& member);
// The userdata's instance as a pointer to `owner` (a base of its type, or the type itself).
void* SelfAs(const LuaUserdata& ud, const TypeInfo* owner);

// Throws BindingError when nargs Lua arguments cannot fill the parameters.
void CheckArity(const std::string& name, const std::vector<ParamInfo>& params, int nargs);
// Picks the overload for the nargs arguments starting at slot `first`; throws BindingError.
std::size_t SelectOverload(lua_State* L, const std::string& name, int first, int nargs,
                           const std::vector<const std::vector<ParamInfo>*>& signatures);

// Generic bound method (upvalue 1: MethodBinding) and constructor (upvalue 1: TypeInfo).
int MethodCallImpl(lua_State* L);
int ConstructImpl(lua_State* L);

}  // namespace vornel::lua
