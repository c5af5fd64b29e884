#pragma once

#include <string>

#include "platform/core/Type.h"

struct lua_State;

namespace vornel::lua {

// What a bound method closure knows about itself (its upvalue).
struct MethodBinding {
    const TypeInfo* owner = nullptr;  // the declaring class
    const MethodInfo* method = nullptr;
    std::string qualified;            // "Class.Method", for messages
    bool instance = false;            // self comes first and is not a declared parameter
};

// What an instance or static member table holds for a property.
struct PropertyBinding {
    const TypeInfo* owner = nullptr;
    const PropertyInfo* property = nullptr;
    std::string qualified;
};

// A typed fast path a luabind-side builder stores in Overload::binding / PropertyInfo::binding.
struct FastMethodPath {
    int (*call)(lua_State*);  // same stack and upvalue as the generic method closure
};
struct FastPropertyPath {
    int (*get)(lua_State* L, void* self, const PropertyBinding& p);                 // pushes the value
    void (*set)(lua_State* L, void* self, int valueIdx, const PropertyBinding& p);  // null when read-only
};

}  // namespace vornel::lua
