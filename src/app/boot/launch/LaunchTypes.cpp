/*
 * Gathers the type registration of the whole launch chain into one call. RegisterBootTypes comes
 * before the launch procedures because it registers ProcedureBase, the type they build on.
 */
#include "src/app/boot/launch/LaunchTypes.h"

#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/sound/SoundTypes.h"
#include "platform/framework/ui/UITypes.h"
#include "platform/tween/TweenTypes.h"
#include "src/app/boot/BootTypes.h"
#include "src/hotupdate/loading/LoadingTypes.h"
#include "src/hotupdate/update/UpdateTypes.h"

namespace vornel::game {

void ReflectProcedureSplash();
void ReflectProcedureLaunch();
void ReflectProcedureEditorMode();
void ReflectProcedurePackageMode();

void RegisterLaunchTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work, so a call that comes back here during registration returns at once
    // instead of recursing.
    registered = true;
    RegisterBootTypes();
    RegisterUpdateTypes();
    RegisterLoadingTypes();
    fw::RegisterUITypes();
    fw::RegisterEntityManagerTypes();
    fw::RegisterSoundTypes();
    tween::RegisterTweenTypes();
    ReflectProcedureSplash();
    ReflectProcedureLaunch();
    ReflectProcedureEditorMode();
    ReflectProcedurePackageMode();
}

}  // namespace vornel::game
