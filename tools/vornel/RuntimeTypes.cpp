/*
 * Gathers the type registration of the engine, framework, tween and game modules into one call.
 * RunCommand makes that call before it creates the engine, so the types are described by the time
 * the start scene is started.
 */
#include "tools/vornel/RuntimeTypes.h"

#include "platform/engine/animation/AnimationTypes.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/framework/download/DownloadTypes.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/scene/SceneTypes.h"
#include "platform/framework/sound/SoundTypes.h"
#include "platform/framework/ui/UITypes.h"
#include "platform/tween/TweenTypes.h"
#include "src/app/boot/BootTypes.h"
#include "src/app/boot/launch/LaunchTypes.h"
#include "src/combat/CombatTypes.h"
#include "src/hotupdate/preload/PreloadTypes.h"
#include "src/net/NetTypes.h"
#include "src/scene/SceneTypes.h"
#include "src/ui/UiTypes.h"
#include "src/util/UtilTypes.h"

namespace vornel::tools {

// A module with its own registration function needs its call added here. The framework's scene
// manager types and the game's scene types are separate sets, and both are registered.
void RegisterRuntimeTypes() {
    game::RegisterBootTypes();
    game::RegisterLaunchTypes();
    game::RegisterCombatTypes();
    game::RegisterPreloadTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    fw::RegisterDownloadTypes();
    fw::RegisterUITypes();
    fw::RegisterEntityManagerTypes();
    fw::RegisterSceneManagerTypes();
    fw::RegisterSoundTypes();
    tween::RegisterTweenTypes();
    game::RegisterNetTypes();
    game::RegisterUiTypes();
    game::RegisterUtilTypes();
    game::RegisterSceneTypes();
}

}  // namespace vornel::tools
