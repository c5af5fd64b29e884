/*
 * Runs the describing functions of the UI types once per process, after those of the resource
 * types.
 */
#include "platform/framework/ui/UITypes.h"

#include <mutex>

#include "platform/framework/resource/ResourceTypes.h"

namespace vornel::fw {

void ReflectUIFormLogic();
void ReflectUIForm();
void ReflectUIGroup();
void ReflectOpenUIFormSuccessEventArgs();
void ReflectOpenUIFormFailureEventArgs();
void ReflectCloseUIFormCompleteEventArgs();
void ReflectUIComponent();

void RegisterUITypes() {
    static std::once_flag once;
    // Other threads wait here until the first has finished; if a step throws, the next call runs
    // the whole list again.
    std::call_once(once, [] {
        RegisterResourceTypes();
        ReflectUIFormLogic();
        ReflectUIForm();
        ReflectUIGroup();
        ReflectOpenUIFormSuccessEventArgs();
        ReflectOpenUIFormFailureEventArgs();
        ReflectCloseUIFormCompleteEventArgs();
        ReflectUIComponent();
    });
}

}  // namespace vornel::fw
