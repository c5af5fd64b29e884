/*
 * Gathers the type registrations of the hot-update path behind one call. RegisterUpdateTypes first
 * registers the type groups of neighbouring modules, then runs the Reflect functions declared
 * here.
 */
#include "src/hotupdate/update/UpdateTypes.h"

#include "platform/framework/download/DownloadTypes.h"
#include "src/hotupdate/install/InstallTypes.h"
#include "src/hotupdate/loading/LoadingTypes.h"
#include "src/hotupdate/preload/PreloadTypes.h"
#include "src/util/UtilTypes.h"

namespace vornel::game {

// Declared by hand rather than through a header; a name that does not match its definition shows
// up only when linking.
void ReflectProcedureRequestVersionInfo();
void ReflectProcedureInstall();
void ReflectProcedureUpdatableMode();
void ReflectUpdateLengthData();
void ReflectBaseResourceUpdateSetting();
void ReflectAndroidResourceUpdateSetting();
void ReflectIOSResourceUpdateSetting();
void ReflectWindowsResourceUpdateSetting();

void RegisterUpdateTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the other calls, so a nested call returns at once and nothing is registered
    // twice.
    registered = true;
    RegisterPreloadTypes();
    RegisterInstallTypes();
    RegisterLoadingTypes();
    fw::RegisterDownloadTypes();
    RegisterUtilTypes();
    ReflectProcedureRequestVersionInfo();
    ReflectProcedureInstall();
    ReflectProcedureUpdatableMode();
    ReflectUpdateLengthData();
    ReflectBaseResourceUpdateSetting();
    ReflectAndroidResourceUpdateSetting();
    ReflectIOSResourceUpdateSetting();
    ReflectWindowsResourceUpdateSetting();
}

}  // namespace vornel::game
