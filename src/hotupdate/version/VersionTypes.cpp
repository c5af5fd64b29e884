#include "src/hotupdate/version/VersionTypes.h"

#include "src/app/AppTypes.h"

namespace vornel::game {

void ReflectCryptUtility();

void RegisterVersionTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterAppTypes();
    ReflectCryptUtility();
}

}  // namespace vornel::game
