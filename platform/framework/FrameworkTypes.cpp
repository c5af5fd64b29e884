/*
 * Runs the framework's reflection functions once per process, starting with the engine's types.
 */
#include "platform/framework/FrameworkTypes.h"

#include "platform/engine/EngineTypes.h"

namespace vornel::fw {

// A new reflected type needs both a declaration here and a call below.
void ReflectLogLevel();
void ReflectShutdownType();
void ReflectGameEventArgs();
void ReflectProcedureBase();
void ReflectFrameworkComponent();
void ReflectBaseComponent();
void ReflectEventComponent();
void ReflectProcedureComponent();
void ReflectSettingComponent();
void ReflectLocalizationComponent();

void RegisterFrameworkTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls, so a nested call returns at once.
    registered = true;
    RegisterEngineTypes();
    ReflectLogLevel();
    ReflectShutdownType();
    ReflectGameEventArgs();
    ReflectProcedureBase();
    // Described before the components that name it as their base.
    ReflectFrameworkComponent();
    ReflectBaseComponent();
    ReflectEventComponent();
    ReflectProcedureComponent();
    ReflectSettingComponent();
    ReflectLocalizationComponent();
}

}  // namespace vornel::fw
