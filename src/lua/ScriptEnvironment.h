#pragma once

#include <string>

#include "platform/core/Any.h"
#include "platform/luabind/Handler.h"
#include "platform/luabind/LuaTable.h"
#include "platform/luabind/LuaValue.h"

namespace vornel::game {

class LuaComponent;

// A module's script run in an environment table of its own, for the objects that carry a script (UI forms,
// scenes, entities): names the script does not define fall through to the Lua globals, and "self" is the host
// object. The host reads its callbacks once by name and keeps the environment for its lifetime.
class ScriptEnvironment {
public:
    // Builds the environment of module fn and runs the module's chunk in it, under its asset name. False, with
    // an error log, when there is no machine or the store has no such script; an error raised by the script
    // reaches the caller as lua::LuaError.
    bool Bind(LuaComponent& host, const std::string& fn, const Any& self);
    bool IsBound() const { return !env_.IsNil(); }
    const lua::LuaTable& Table() const { return env_; }

    // The function the script defined under that name, as a handler; empty when it defined none.
    template <class Signature>
    lua::Handler<Signature> Callback(const std::string& name) const {
        return lua::Handler<Signature>(lua::LuaFunction(lua::LuaValue::RefOf(env_.RawGet(name))));
    }

    // Drops the environment; the host drops the handlers it read.
    void Release() { env_ = {}; }

private:
    lua::LuaTable env_;
};

}  // namespace vornel::game
