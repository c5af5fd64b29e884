/*
 * Registers the entity manager's types in one fixed sequence, with the resource types first, by
 * calling the describing functions of the _lua.cpp files.
 */
#include "platform/framework/entity/EntityTypes.h"

#include <mutex>

#include "platform/framework/resource/ResourceTypes.h"

namespace vornel::fw {

void ReflectEntityLogic();
void ReflectEntity();
void ReflectEntityGroup();
void ReflectShowEntitySuccessEventArgs();
void ReflectShowEntityFailureEventArgs();
void ReflectHideEntityCompleteEventArgs();
void ReflectEntityComponent();

void RegisterEntityManagerTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first has finished; if it throws, the next call runs the
    // whole sequence again.
    std::call_once(once, [] {
        RegisterResourceTypes();
        ReflectEntityLogic();
        ReflectEntity();
        ReflectEntityGroup();
        ReflectShowEntitySuccessEventArgs();
        ReflectShowEntityFailureEventArgs();
        ReflectHideEntityCompleteEventArgs();
        ReflectEntityComponent();
    });
}

}  // namespace vornel::fw
