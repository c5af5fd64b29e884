/*
 * Fills the reflection registry with the engine, tween, UI and framework types and then with the
 * game's small utilities, all in a single guarded run that any number of callers may request.
 */
#include "src/util/UtilTypes.h"

#include <mutex>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/camera/CameraTypes.h"
#include "platform/engine/render/RenderTypes.h"
#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/sound/SoundTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/uikit/UiKitTypes.h"

namespace vornel::game {

// These functions are declared here rather than in headers, so adding a utility takes a
// declaration here and a call below.
void ReflectMathUtillty();
void ReflectTweenUtility();
void ReflectEngineExtension();
void ReflectColorUtility();
void ReflectStringUtility();
void ReflectScreenShot();
void ReflectSoundExtension();
void ReflectDelay();

void RegisterUtilTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first run is finished. If a registration throws, the flag
    // stays unset and the next call starts again from the top.
    std::call_once(once, [] {
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAnimationTypes();
        RegisterCameraTypes();
        tween::RegisterTweenTypes();
        ui::RegisterUiKitTypes();
        fw::RegisterFrameworkTypes();
        fw::RegisterSoundTypes();
        fw::RegisterEntityManagerTypes();
        // The utilities follow the library types because their descriptions refer to them:
        // ScreenShot, for one, has fw::FrameworkComponent as its base.
        ReflectMathUtillty();
        ReflectTweenUtility();
        ReflectEngineExtension();
        ReflectColorUtility();
        ReflectStringUtility();
        ReflectScreenShot();
        ReflectSoundExtension();
        ReflectDelay();
    });
}

}  // namespace vornel::game
