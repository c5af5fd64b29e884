/*
 * Registers the tween library's reflection data once per process, engine types first, by calling
 * one function per class or group.
 */
#include "platform/tween/TweenTypes.h"

#include <mutex>

#include "platform/engine/EngineTypes.h"

namespace vornel::tween {

void ReflectEase();
void ReflectTween();
void ReflectSequence();
void ReflectTweenManager();
void ReflectTransformTweens();
void ReflectImageTweens();

void RegisterTweenTypes() {
    static std::once_flag once;
    // Callers on other threads wait until the first finishes; if a step throws, the next call runs
    // them all again.
    std::call_once(once, [] {
        RegisterEngineTypes();
        ReflectEase();
        ReflectTween();
        ReflectSequence();
        ReflectTweenManager();
        ReflectTransformTweens();
        ReflectImageTweens();
    });
}

}  // namespace vornel::tween
