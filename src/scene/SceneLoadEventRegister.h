#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/EventHandlerId.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::fw {
class GameEventArgs;
}

namespace vornel::game {

// Authored on an object of the start scene. When it starts it subscribes to the scene manager's load success,
// progress and failure events and to the engine's active-scene-changed notification (SceneExtension's switch):
// - every successful load puts the engine's active scene back to SceneExtension.ActiveScenePath, calls the
//   Success of a SceneLoadEvent user data and, for a SceneLuaData, creates the scene's "[SceneLogic]" root object
//   with a SceneLogic (OnInit, then OnEnter);
// - progress and failure go to the Update and Failure of a SceneLoadEvent; a failed load with a SceneLuaData is
//   an error log and creates no logic.
// A load whose unload was asked for while it loaded is unloaded at once instead (SceneExtension.SafeUnloadScene).
// It unsubscribes when destroyed.
class SceneLoadEventRegister : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;
    void Start() override;
    void OnDestroy() override;

    static void OnLoadSuccess(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    static void OnLoadUpdate(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    static void OnLoadFailure(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);

private:
    void Unsubscribe();

    fw::EventHandlerId success_;
    fw::EventHandlerId update_;
    fw::EventHandlerId failure_;
    std::uint64_t activeChanged_ = 0;
    bool subscribed_ = false;
};

}  // namespace vornel::game
