#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Time.h"

namespace vornel {

class Component;
class ImmediateGui;
class InputState;
class PlayerPreferences;
class RoutineScheduler;
class SceneManager;
class SceneObject;
struct DeviceState;
struct GraphicsState;
struct ScreenState;

// One engine run: owns the clock, input, screen, device facts, graphics settings, player preferences, the
// scenes and the routines, and runs the frames. At most one engine exists at a time (Current()).
//
// A frame: input applied; queued native messages delivered (SendNativeMessage); fixed steps (FixedUpdate,
// the fixed-step hooks, then routines waiting for a fixed step) as scaled time accumulates; Start of components not started yet,
// then Update; routines waiting for seconds or the next frame; the frame hooks (AddFrameHook); LateUpdate;
// the immediate GUI pass; routines waiting for the end of the frame; deferred destroys.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that exists now, or null.
    static Engine* Current();

    // Loads the start scene (an asset name such as "Assets/Game/Start.scn") as the single scene. Without a
    // start scene the engine begins with an empty scene; returns false (with an error log) when loading fails.
    bool Start(const std::string& startScene = {});

    // Runs one frame of dt unscaled seconds; does nothing once shut down. A quit requested during the frame
    // (Application::Quit) is carried out at its end.
    void Step(float dt);
    // Runs frames in real time, sleeping to the target frame rate, until maxFrames frames ran (< 0: no limit)
    // or the application quits. Returns the number of frames run.
    std::int64_t RunRealTime(std::int64_t maxFrames = -1);

    // Application notifications delivered to every component of the loaded scenes.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    // OnApplicationQuit to every component, then shutdown.
    void Quit();
    // Destroys every scene (OnDisable/OnDestroy) and saves the player preferences; no quit notification.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }
    bool IsInFrame() const { return inFrame_; }

    // Every component of the loaded scenes that is active and enabled, in hierarchy order.
    std::vector<std::shared_ptr<Component>> ActiveComponents() const;

    TimeState& Clock() { return clock_; }
    InputState& Input() { return *input_; }
    ScreenState& Screen() { return *screen_; }
    DeviceState& Device() { return *device_; }
    GraphicsState& Graphics() { return *graphics_; }
    PlayerPreferences& Preferences() { return *preferences_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }
    ImmediateGui& Gui() { return *gui_; }

    // Native-to-script message: calls the reflected method `method` with the one string `argument` on the first
    // component that has it (a method with one string or any-object parameter) of the object named
    // `objectName` (found as SceneObject::Find finds it, kept-across-scenes objects included). Safe from any
    // thread: the message is queued and delivered on the main thread at the start of the next frame, in
    // sending order. An unknown object or method is a warning in the engine log; an exception from the method
    // is logged as an exception. Messages still queued when an engine is made or destroyed are dropped.
    static void SendNativeMessage(const std::string& objectName, const std::string& method,
                                  const std::string& argument);

    // Per-frame hooks for libraries the engine does not know (such as the tween manager). Each runs once per
    // frame with the frame's scaled and unscaled deltas, after Update and the routines waiting for seconds or
    // the next frame, before LateUpdate, in the order added. A hook added during the hook pass first runs in
    // the next frame; one removed during it does not run afterwards. An exception escaping a hook is logged.
    // `onEngineEnd`, when given, runs once when this engine is destroyed, after its scenes; the hooks are
    // dropped then. Ids are positive and never reused by one engine.
    using FrameHook = std::function<void(float dt, float unscaledDt)>;
    int AddFrameHook(FrameHook hook, std::function<void()> onEngineEnd = {});
    // False when the id names no hook of this engine (frame or fixed-step hook).
    bool RemoveFrameHook(int id);
    // Per-fixed-step hooks (the collision world): each runs once per fixed step with the fixed delta, after
    // FixedUpdate and before the routines waiting for a fixed step, in the order added; otherwise as frame hooks
    // (ids from the same series, removed with RemoveFrameHook, dropped when the engine is destroyed).
    using FixedStepHook = std::function<void(float fixedDt)>;
    int AddFixedStepHook(FixedStepHook hook);

    // Queues a scene object or component for destruction at the end of the frame.
    void DeferDestroy(const std::shared_ptr<Object>& target);
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    using Hook = void (*)(Component&);
    void RunHook(const std::vector<std::shared_ptr<Component>>& components, Hook hook, bool startedOnly);
    void RunFixedSteps();
    void StartAndUpdate();
    void ProcessDeferredDestroys();
    void DeliverNativeMessages();
    void Broadcast(const std::function<void(Component&)>& call);
    void RunFrameHooks();
    void RunFixedStepHooks();

    struct FrameHookEntry {
        int id = 0;  // 0 once removed
        FrameHook hook;
        std::function<void()> onEngineEnd;
    };

    TimeState clock_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<ScreenState> screen_;
    std::unique_ptr<DeviceState> device_;
    std::unique_ptr<GraphicsState> graphics_;
    std::unique_ptr<PlayerPreferences> preferences_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<ImmediateGui> gui_;
    std::vector<std::shared_ptr<Object>> pendingDestroy_;
    std::vector<std::unique_ptr<FrameHookEntry>> frameHooks_;  // entries stay put while the vector grows
    struct FixedStepHookEntry {
        int id = 0;  // 0 once removed
        FixedStepHook hook;
    };
    std::vector<std::unique_ptr<FixedStepHookEntry>> fixedStepHooks_;
    int lastFrameHookId_ = 0;
    bool frameHooksRemoved_ = false;
    std::thread::id mainThread_;
    bool inFrame_ = false;
    bool shutDown_ = false;
    bool quitting_ = false;
};

}  // namespace vornel
