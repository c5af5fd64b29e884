/*
 * Runs the reflection functions of the resource manager's types once per process, after the
 * framework's own types.
 */
#include "platform/framework/resource/ResourceTypes.h"

#include <mutex>

#include "platform/framework/FrameworkTypes.h"

namespace vornel::fw {

// These declarations must match the definitions in namespace and signature, or linking fails.
void ReflectResourceMode();
void ReflectLoadResourceStatus();
void ReflectHasAssetResult();
void ReflectLoadAssetCallbacks();
void ReflectCheckVersionListResult();
void ReflectResourceUpdateStartEventArgs();
void ReflectResourceUpdateChangedEventArgs();
void ReflectResourceUpdateSuccessEventArgs();
void ReflectResourceUpdateFailureEventArgs();
void ReflectResourceUpdateAllCompleteEventArgs();
void ReflectResourceComponent();

void RegisterResourceTypes() {
    static std::once_flag once;
    // Concurrent first callers wait here until the list has finished. If a step throws, the flag
    // stays unset and the next call starts the list again.
    std::call_once(once, [] {
        RegisterFrameworkTypes();
        ReflectResourceMode();
        ReflectLoadResourceStatus();
        ReflectHasAssetResult();
        ReflectLoadAssetCallbacks();
        ReflectCheckVersionListResult();
        ReflectResourceUpdateStartEventArgs();
        ReflectResourceUpdateChangedEventArgs();
        ReflectResourceUpdateSuccessEventArgs();
        ReflectResourceUpdateFailureEventArgs();
        ReflectResourceUpdateAllCompleteEventArgs();
        ReflectResourceComponent();
    });
}

}  // namespace vornel::fw
