/*
 * Registers the SDK types with the type registry, once per process and after the app types.
 */
#include "src/sdk/SdkTypes.h"

#include "src/app/AppTypes.h"

namespace vornel::game {

// A new type needs its declaration here and its call in RegisterSdkTypes.
void ReflectRequestCode();
void ReflectQuillResultMsg();
void ReflectQuillAccountInfo();
void ReflectNotifyInfo();
void ReflectSDKMessage();
void ReflectGameUserInfoType();
void ReflectISDKHelper();
void ReflectQuillSdkHelper();
void ReflectSDKComponent();
void ReflectPingSpeed();

void RegisterSdkTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work, so a call that comes back here during registration returns at once.
    registered = true;
    RegisterAppTypes();
    ReflectRequestCode();
    ReflectQuillResultMsg();
    ReflectQuillAccountInfo();
    ReflectNotifyInfo();
    ReflectSDKMessage();
    ReflectGameUserInfoType();
    ReflectISDKHelper();
    ReflectQuillSdkHelper();
    ReflectSDKComponent();
    ReflectPingSpeed();
}

}  // namespace vornel::game
