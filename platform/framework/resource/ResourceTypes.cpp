#include "platform/framework/resource/ResourceTypes.h"

#include <mutex>

#include "platform/framework/FrameworkTypes.h"

namespace vornel::fw {

void ReflectResourceMode();
void ReflectLoadResourceStatus();
void ReflectHasAssetResult();
void ReflectLoadAssetCallbacks();
void ReflectResourceComponent();

void RegisterResourceTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterFrameworkTypes();
        ReflectResourceMode();
        ReflectLoadResourceStatus();
        ReflectHasAssetResult();
        ReflectLoadAssetCallbacks();
        ReflectResourceComponent();
    });
}

}  // namespace vornel::fw
