#include "src/hotupdate/update/UpdateTypes.h"

#include "src/hotupdate/preload/PreloadTypes.h"

namespace vornel::game {

void ReflectProcedureRequestVersionInfo();
void ReflectProcedureInstall();
void ReflectProcedureUpdatableMode();

void RegisterUpdateTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterPreloadTypes();
    ReflectProcedureRequestVersionInfo();
    ReflectProcedureInstall();
    ReflectProcedureUpdatableMode();
}

}  // namespace vornel::game
