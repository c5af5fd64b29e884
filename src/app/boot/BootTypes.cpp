#include "src/app/boot/BootTypes.h"

#include "src/lua/LuaTypes.h"

namespace vornel::game {

void ReflectProcedureBase();
void ReflectProcedureLua();
void ReflectProcedurePCLua();

void RegisterBootTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterLuaTypes();
    ReflectProcedureBase();
    ReflectProcedureLua();
    ReflectProcedurePCLua();
}

}  // namespace vornel::game
