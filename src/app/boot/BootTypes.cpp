/*
 * Registers the boot types once per process: the Lua types first, then ProcedureBase ahead of the
 * three procedures that build on it.
 */
#include "src/app/boot/BootTypes.h"

#include "src/lua/LuaTypes.h"

namespace vornel::game {

void ReflectProcedureBase();
void ReflectProcedureLua();
void ReflectProcedurePCLua();
void ReflectProcedureTest();

void RegisterBootTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterLuaTypes();
    ReflectProcedureBase();
    ReflectProcedureLua();
    ReflectProcedurePCLua();
    ReflectProcedureTest();
}

}  // namespace vornel::game
