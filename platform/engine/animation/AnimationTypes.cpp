/*
 * Runs the reflection functions of the animation classes once per process, after the render types.
 */
#include "platform/engine/animation/AnimationTypes.h"

#include <mutex>

#include "platform/engine/render/RenderTypes.h"

namespace vornel {

void ReflectAnimationClip();
void ReflectAnimatorController();
void ReflectAnimator();
void ReflectTimelineDirector();
void ReflectSkeletalComponent();

void RegisterAnimationTypes() {
    static std::once_flag once;
    // Concurrent callers wait for the first to finish. If a step throws, the next call starts
    // over.
    std::call_once(once, [] {
        RegisterRenderTypes();
        ReflectAnimationClip();
        ReflectAnimatorController();
        ReflectAnimator();
        ReflectTimelineDirector();
        ReflectSkeletalComponent();
    });
}

}  // namespace vornel
