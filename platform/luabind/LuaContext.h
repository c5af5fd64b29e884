#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Any.h"
#include "platform/luabind/ClassBinder.h"
#include "platform/luabind/LuaRoot.h"

struct lua_State;

namespace vornel::lua {

// A custom script loader: the chunk name and the chunk for a module, or nothing.
using ScriptLoader = std::function<std::optional<std::pair<std::string, Bytes>>(const std::string& module)>;

// Everything the binding keeps per Lua state, reachable from any of its threads.
struct LuaContext {
    explicit LuaContext(lua_State* L);

    static LuaContext& From(lua_State* L);
    void Attach(lua_State* L);

    std::shared_ptr<LuaRoot> root;
    ClassBinder binder;
    std::vector<ScriptLoader> loaders;
};

}  // namespace vornel::lua
