#pragma once

#include <string>
#include <vector>

#include "platform/core/Type.h"

struct lua_State;

namespace vornel::lua {

// How many Lua arguments an overload takes, worked out once per overload.
struct CallShape {
    int total = 0;          // declared parameters, not counting a variadic one
    int inputs = 0;         // parameters Lua passes (out parameters may be left out)
    int required = 0;       // inputs that are not optional
    bool variadic = false;  // takes any number of further arguments
    bool direct = false;    // the overload's DirectCall reads its slots as the parameters declare

    static CallShape Of(const std::vector<ParamInfo>& params);
    static CallShape Of(const Overload& o);
    // Out arguments may be left out, or all passed as placeholders (not before a variadic tail,
    // where placeholders could not be told from further arguments).
    bool Fits(int nargs) const {
        if (variadic) return nargs >= required;
        return nargs == total || (nargs >= required && nargs <= inputs);
    }
};

// One overload a call may pick: its parameters and their shape.
struct Candidate {
    const std::vector<ParamInfo>* params = nullptr;
    CallShape shape;
};

// What a bound method closure knows about itself (its upvalue).
struct MethodBinding {
    const TypeInfo* owner = nullptr;  // the declaring class
    const MethodInfo* method = nullptr;
    std::string qualified;            // "Class.Method", for messages
    bool instance = false;            // self comes first and is not a declared parameter
    std::vector<CallShape> shapes;    // one per overload
};

// An operator metamethod of a class ("__add", "__eq", ...), described as statics of that name.
struct OperatorBinding {
    const TypeInfo* type = nullptr;      // the class whose metatable holds it
    const MethodInfo* method = nullptr;  // the static of that name, the class's own or a base's
    std::string name;                    // the metamethod name
    std::string qualified;               // "Class.__add", for messages
    bool unary = false;                  // Lua passes the operand twice; the statics take it once
    std::vector<Candidate> candidates;   // method's overloads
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
