/*
 * Registers UI, download and loading screen types in that order, once; the flag goes up first, so
 * a nested call returns at once.
 */
#include "src/hotupdate/loading/LoadingTypes.h"

#include "platform/framework/download/DownloadTypes.h"
#include "src/ui/UiTypes.h"

namespace vornel::game {

void ReflectLoadingUILogic();

void RegisterLoadingTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterUiTypes();
    fw::RegisterDownloadTypes();
    ReflectLoadingUILogic();
}

}  // namespace vornel::game
