/*
 * Runs the reflect functions of the Lua host's classes once per process, after registering the
 * application and resource types. The functions are declared here by hand, so a new reflected
 * class needs both a declaration and a call here.
 */
#include "src/lua/LuaTypes.h"

#include "platform/framework/resource/ResourceTypes.h"
#include "src/app/AppTypes.h"

namespace vornel::game {

void ReflectLuaComponent();
void ReflectLuaEventArgs();
void ReflectLuaInitCompleteEventArgs();
void ReflectLuaInitProgressEventArgs();
void ReflectLuaLoadScriptsCompleteEventArgs();
void ReflectLuaLoadScriptsAllCompleteEventArgs();
void ReflectStringItem();
void ReflectStringInfos();
void ReflectLang();
void ReflectLocalizationData();
void ReflectLocalizationHelper();

void RegisterLuaTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls below, so a nested call returns at once instead of registering again.
    registered = true;
    RegisterAppTypes();
    fw::RegisterResourceTypes();
    ReflectLuaComponent();
    ReflectLuaEventArgs();
    ReflectLuaInitCompleteEventArgs();
    ReflectLuaInitProgressEventArgs();
    ReflectLuaLoadScriptsCompleteEventArgs();
    ReflectLuaLoadScriptsAllCompleteEventArgs();
    ReflectStringItem();
    ReflectStringInfos();
    ReflectLang();
    ReflectLocalizationData();
    ReflectLocalizationHelper();
}

}  // namespace vornel::game
