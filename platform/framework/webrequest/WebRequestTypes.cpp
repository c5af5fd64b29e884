/*
 * Runs the reflection functions of the web-request classes once, after the framework's own
 * registration; later calls return at once.
 */
#include "platform/framework/webrequest/WebRequestTypes.h"

#include "platform/framework/FrameworkTypes.h"

namespace vornel::fw {

void ReflectWebForm();
void ReflectWebRequestStartEventArgs();
void ReflectWebRequestSuccessEventArgs();
void ReflectWebRequestFailureEventArgs();
void ReflectWebRequestComponent();

void RegisterWebRequestTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work begins, so a nested call would return at once instead of registering
    // twice.
    registered = true;
    RegisterFrameworkTypes();
    ReflectWebForm();
    ReflectWebRequestStartEventArgs();
    ReflectWebRequestSuccessEventArgs();
    ReflectWebRequestFailureEventArgs();
    ReflectWebRequestComponent();
}

}  // namespace vornel::fw
