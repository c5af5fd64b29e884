/*
 * Bind fetches a module's chunk from the host, runs it in a fresh table and keeps that table once
 * the chunk has finished.
 */
#include "src/lua/ScriptEnvironment.h"

#include "platform/framework/FrameworkLog.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game {

bool ScriptEnvironment::Bind(LuaComponent& host, const std::string& fn, const Any& self) {
    Release();
    lua::LuaState* machine = host.Env();
    if (!machine) {
        fw::FrameworkLog::Error("No Lua machine to run the script of " + fn + ".");
        return false;
    }
    std::string assetName;
    const Bytes* chunk = host.GetScripts(fn, assetName);
    if (!chunk) {
        fw::FrameworkLog::Error("Lua script " + assetName + " is not in the script store.");
        return false;
    }
    lua::LuaTable env = machine->NewTable();
    {
        // __index serves reads of absent names only, so globals the chunk assigns stay in env.
        lua::LuaTable fallThrough = machine->NewTable();
        fallThrough.RawSet("__index", machine->Globals().ToAny());
        env.SetMetatable(fallThrough);
    }
    env.RawSet("self", self);
    lua::LuaFunction body = machine->LoadBuffer(*chunk, "@" + assetName, env);
    body.Call();
    // Stored last: after a failed lookup or a script error, IsBound stays false.
    env_ = env;
    return true;
}

}  // namespace vornel::game
