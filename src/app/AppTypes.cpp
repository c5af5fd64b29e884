/*
 * Fills the reflection registry with the types of the application shell. One entry point first
 * registers the core and framework types, then calls one Reflect function per shell class.
 */
#include "src/app/AppTypes.h"

#include "platform/core/CoreTypes.h"
#include "platform/framework/FrameworkTypes.h"

namespace vornel::game {

void ReflectAssetUtility();
void ReflectClientApp();
void ReflectUserData();
void ReflectSerialNumber();
void ReflectYieldHelper();
void ReflectLogHelper();
void ReflectQualitySettingComponent();
void ReflectQualityChangeEventArgs();
void ReflectPerformanceTest();
void ReflectFpsComponent();
void ReflectSafeArea();
void ReflectBattleSimulateComponet();
void ReflectRoutineComponent();
void ReflectTimerHelper();
void ReflectTimerComponent();

void RegisterAppTypes() {
    // The flag is set before the work starts, so a nested call returns at once instead of
    // registering types twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Core and framework types go first because the shell's classes name some of them as bases.
    RegisterCoreTypes();
    fw::RegisterFrameworkTypes();
    ReflectAssetUtility();
    ReflectClientApp();
    ReflectUserData();
    ReflectSerialNumber();
    ReflectYieldHelper();
    ReflectLogHelper();
    ReflectQualitySettingComponent();
    ReflectQualityChangeEventArgs();
    ReflectPerformanceTest();
    ReflectFpsComponent();
    ReflectSafeArea();
    ReflectBattleSimulateComponet();
    ReflectRoutineComponent();
    ReflectTimerHelper();
    ReflectTimerComponent();
}

}  // namespace vornel::game
