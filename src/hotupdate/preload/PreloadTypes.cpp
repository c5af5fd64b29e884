/*
 * Registers the preload's classes once per process, after those of the version, boot and combat
 * code.
 */
#include "src/hotupdate/preload/PreloadTypes.h"

#include "src/app/boot/BootTypes.h"
#include "src/combat/CombatTypes.h"
#include "src/hotupdate/version/VersionTypes.h"

namespace vornel::game {

void ReflectPreLoadComponent();
void ReflectPreLoadEventArgs();
void ReflectProcedurePreLoad();

void RegisterPreloadTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so a registration that leads back here returns at once.
    registered = true;
    RegisterVersionTypes();
    RegisterBootTypes();
    RegisterCombatTypes();
    ReflectPreLoadComponent();
    ReflectPreLoadEventArgs();
    ReflectProcedurePreLoad();
}

}  // namespace vornel::game
