/*
 * Starts the Lua side on entry and from then on forwards both time values of each frame to a Lua
 * function.
 */
#include "src/app/boot/ProcedureLua.h"

#include "platform/framework/FrameworkLog.h"
#include "src/app/ClientApp.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game {

void ProcedureLua::OnEnter() {
    ProcedureBase::OnEnter();
    auto lua = ClientApp::Lua.Lock();
    if (!lua) {
        fw::FrameworkLog::Error("The Lua component is missing; the main script cannot start.");
        return;
    }
    lua->InitLua();
    lua->StartLua("main");
    // Fetched after StartLua so that a global defined by the main script can be found.
    luaOnUpdate = lua->GlobalHandler<void(float, float)>("OnGameUpdate");
    // Reached only when nothing above returned early or threw, so OnUpdate forwards nothing after
    // a failed start.
    isDone = true;
}

void ProcedureLua::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (isDone && luaOnUpdate) luaOnUpdate(elapseSeconds, realElapseSeconds);
}

}  // namespace vornel::game
