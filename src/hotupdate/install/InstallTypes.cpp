/*
 * Registers the install classes once, after the version types. The flag is set before the work, so
 * a nested call returns at once.
 */
#include "src/hotupdate/install/InstallTypes.h"

#include "src/hotupdate/version/VersionTypes.h"

namespace vornel::game {

void ReflectZipProgressKind();
void ReflectUnZIPProgressEventArgs();
void ReflectZIPFileHelper();

void RegisterInstallTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterVersionTypes();
    ReflectZipProgressKind();
    ReflectUnZIPProgressEventArgs();
    ReflectZIPFileHelper();
}

}  // namespace vornel::game
