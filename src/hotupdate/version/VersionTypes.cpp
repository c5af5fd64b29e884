/*
 * Registers the types of the modules this one builds on, then its own, once per process.
 */
#include "src/hotupdate/version/VersionTypes.h"

#include "platform/framework/resource/ResourceTypes.h"
#include "platform/framework/webrequest/WebRequestTypes.h"
#include "src/app/AppTypes.h"
#include "src/sdk/SdkTypes.h"

namespace vornel::game {

void ReflectCryptUtility();
void ReflectResourceVersionInfo();
void ReflectResourceVersionInfoMessage();
void ReflectWebRequestEvent();
void ReflectWebRequestEventRegister();
void ReflectResourceExtension();

void RegisterVersionTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so a dependency that calls back into this function returns at
    // once instead of recursing.
    registered = true;
    RegisterAppTypes();
    fw::RegisterResourceTypes();
    fw::RegisterWebRequestTypes();
    RegisterSdkTypes();
    ReflectCryptUtility();
    ReflectResourceVersionInfo();
    ReflectResourceVersionInfoMessage();
    ReflectWebRequestEvent();
    ReflectWebRequestEventRegister();
    ReflectResourceExtension();
}

}  // namespace vornel::game
