/*
 * Runs the frames of the one engine that may exist and carries it from construction to shutdown.
 * Step drives a fixed sequence of phases, and the component phases work on a list of active
 * components collected beforehand, checking each one again just before its hook. Work that must
 * not happen in the middle of a phase is queued: native messages wait for the start of a frame and
 * destroys for its end. Shutdown unloads the scenes and may come from Quit, the destructor or a
 * direct call; only the first call has an effect.
 */
#include "platform/engine/Engine.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Device.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/HookCall.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPreferences.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace vornel {
namespace {

// Set by the constructor and cleared last in the destructor, so destruction hooks can still reach
// the engine through Current().
Engine* current = nullptr;

// Destroys that keep queueing more destroys are cut off after this many rounds in one frame.
constexpr int kMaxDestroyRounds = 64;

struct NativeMessage {
    std::string objectName;
    std::string method;
    std::string argument;
};

// Shared by the whole process rather than owned by an engine, so another thread can send without
// touching an Engine object. The messages may be accessed only with the mutex held.
struct NativeMessageQueue {
    std::mutex mutex;
    std::vector<NativeMessage> messages;

    void Clear() {
        std::lock_guard lock(mutex);
        messages.clear();
    }
};

NativeMessageQueue& NativeMessages() {
    static NativeMessageQueue queue;
    return queue;
}

// The overload of a method of the component's class that takes one string (or any object), or null.
const Overload* FindStringMethod(const Component& component, const std::string& method) {
    const TypeInfo* type = component.Type();
    const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
    if (!info || info->isStatic) return nullptr;
    // The first matching overload wins, in the order they were registered in the list; static
    // methods were ruled out above because the message needs a receiver.
    for (const auto& o : info->overloads)
        if (o.params.size() == 1 && (o.params[0].kind == ValueType::String || o.params[0].kind == ValueType::Any))
            return &o;
    return nullptr;
}

// Lists an object's components before those of its children. An inactive object ends the walk for
// its whole subtree, and components that cannot be disabled, such as the transform, are left out.
void CollectActive(SceneObject& o, std::vector<std::shared_ptr<Component>>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components())
        if (c->CanDisable() && c->IsActiveAndEnabled()) out.push_back(c);
    for (const auto& child : o.Children()) CollectActive(*child, out);
}

}  // namespace

Engine::Engine()
    : input_(std::make_unique<InputState>()),
      screen_(std::make_unique<ScreenState>()),
      device_(std::make_unique<DeviceState>()),
      graphics_(std::make_unique<GraphicsState>()),
      preferences_(std::make_unique<PlayerPreferences>()),
      scenes_(std::make_unique<SceneManager>()),
      routines_(std::make_unique<RoutineScheduler>()),
      gui_(std::make_unique<ImmediateGui>()),
      mainThread_(std::this_thread::get_id()) {
    // Throwing here leaves the existing engine untouched: the pointer has not been changed yet,
    // and the destructor does not run for an object whose constructor threw.
    if (current) throw std::logic_error("an engine exists already");
    // Set before the calls below, so whatever they run can already find this engine.
    current = this;
    NativeMessages().Clear();
    RegisterEngineTypes();
    EngineLog::SetMainThread();
    Application::ClearQuitRequest();
    scenes_->CreateScene("Untitled");
}

Engine::~Engine() {
    // Comes first so that components are destroyed while the hooks and the current pointer are
    // still in place.
    Shutdown();
    fixedStepHooks_.clear();
    // The list is moved out before the callbacks run, so one that adds or removes a hook cannot
    // disturb the loop.
    auto hooks = std::move(frameHooks_);
    frameHooks_.clear();
    for (auto& h : hooks) {
        if (h->id == 0 || !h->onEngineEnd) continue;
        try {
            h->onEngineEnd();
        } catch (const std::exception& e) {
            EngineLog::LogException(e);
        }
    }
    current = nullptr;
    NativeMessages().Clear();
}

Engine* Engine::Current() { return current; }

// Only a ContentError becomes a false result; other exceptions pass to the caller.
bool Engine::Start(const std::string& startScene) {
    if (startScene.empty()) return true;
    try {
        scenes_->LoadScene(startScene, LoadSceneMode::Single);
        return true;
    } catch (const ContentError& e) {
        EngineLog::LogError(e.what());
        return false;
    }
}

std::vector<std::shared_ptr<Component>> Engine::ActiveComponents() const {
    std::vector<std::shared_ptr<Component>> out;
    for (const auto& scene : scenes_->AllScenes())
        for (const auto& root : std::vector(scene->RootObjects())) CollectActive(*root, out);
    return out;
}

void Engine::Step(float dt) {
    if (shutDown_) return;
    // A nested call would advance the clock and run hooks in the middle of a phase, so it is
    // refused with an error.
    if (inFrame_) {
        EngineLog::LogError("a frame cannot be stepped from inside a frame");
        return;
    }
    inFrame_ = true;
    EngineLog::DeliverQueued();
    clock_.BeginFrame(dt);
    routines_->BeginFrame(clock_.frameCount);
    input_->BeginFrame();
    DeliverNativeMessages();
    // Queued loads come before the component phases, so components of a newly loaded scene can get
    // Start and Update in this same frame.
    scenes_->RunQueuedLoads();
    RunFixedSteps();
    StartAndUpdate();
    routines_->AfterUpdate(clock_.time);
    RunFrameHooks();
    // The list is collected anew, since Update, routines and frame hooks may have changed what is
    // active. Components that have not had Start yet are passed over.
    RunHook(ActiveComponents(), [](Component& c) { c.LateUpdate(); }, true);
    gui_->BeginPass(clock_.frameCount);
    RunHook(ActiveComponents(), [](Component& c) { c.OnImmediateGui(); }, true);
    gui_->EndPass();
    routines_->EndOfFrame();
    // Runs after the hooks and routines of the frame, so an object queued during them stays usable
    // until here.
    ProcessDeferredDestroys();
    inFrame_ = false;
    if (Application::IsQuitRequested()) Quit();
}

std::int64_t Engine::RunRealTime(std::int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    std::int64_t frames = 0;
    auto last = Clock::now();
    bool first = true;
    while (!shutDown_ && (maxFrames < 0 || frames < maxFrames)) {
        // Read in each round, so a changed frame rate takes effect with the next frame.
        auto period = std::chrono::duration<double>(1.0 / GraphicsSettings::EffectiveFrameRate());
        auto frameStart = Clock::now();
        // The first frame has no predecessor to measure from and takes one full period, 0.02 s at
        // 50 frames per second.
        double dt = first ? period.count() : std::chrono::duration<double>(frameStart - last).count();
        first = false;
        last = frameStart;
        Step(static_cast<float>(dt));
        ++frames;
        if (shutDown_) break;
        // The wait counts from the start of the frame, so at 50 frames per second a step of 5 ms
        // leaves about 15 ms of sleep. After an overlong step it returns at once, and the next
        // delta carries the real time passed.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(period));
    }
    return frames;
}

// The repeated check matters because an earlier hook in the same pass may have disabled or
// destroyed a later component; the shared pointers in the list keep such objects in memory.
void Engine::RunHook(const std::vector<std::shared_ptr<Component>>& components, Hook hook, bool startedOnly) {
    for (const auto& c : components) {
        if (!c->IsActiveAndEnabled() || (startedOnly && !c->started_)) continue;
        CallHook(*c, hook);
    }
}

void Engine::RunFixedSteps() {
    int steps = 0;
    while (clock_.FixedStepDue()) {
        // Bounds the catch-up after a slow frame: with a maximum of 3 and 5 steps due, three run,
        // and the fourth round gives up the backlog instead of stepping.
        if (steps++ >= clock_.maximumFixedStepsPerFrame) {
            clock_.SkipFixedBacklog();
            break;
        }
        clock_.BeginFixedStep();
        RunHook(ActiveComponents(), [](Component& c) { c.FixedUpdate(); }, true);
        RunFixedStepHooks();
        routines_->AfterFixedStep();
        clock_.EndFixedStep();
    }
}

void Engine::StartAndUpdate() {
    // One list serves both passes, so the Start calls are over before the first Update. A
    // component added during them is not in the list and waits for the next frame; one disabled by
    // another's Start stays unstarted until it is active again.
    auto components = ActiveComponents();
    for (const auto& c : components) {
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        // Marked before the call, so a Start that throws is not repeated and the component still
        // gets its updates.
        c->started_ = true;
        CallHook(*c, [](Component& comp) { comp.Start(); });
    }
    RunHook(components, [](Component& c) { c.Update(); }, true);
}

int Engine::AddFrameHook(FrameHook hook, std::function<void()> onEngineEnd) {
    // The counter is raised before use, so ids begin at 1 and 0 stays free to mark removed
    // entries.
    frameHooks_.push_back(
        std::make_unique<FrameHookEntry>(FrameHookEntry{++lastFrameHookId_, std::move(hook), std::move(onEngineEnd)}));
    return lastFrameHookId_;
}

// Removing a frame hook also cancels its onEngineEnd, because the destructor skips entries whose
// id is 0.
bool Engine::RemoveFrameHook(int id) {
    if (id <= 0) return false;
    for (auto& h : frameHooks_) {
        if (h->id != id) continue;
        // The entry stays until the end of the next pass, so a hook can remove itself while it runs.
        h->id = 0;
        frameHooksRemoved_ = true;
        return true;
    }
    for (auto& h : fixedStepHooks_) {
        if (h->id != id) continue;
        h->id = 0;
        frameHooksRemoved_ = true;
        return true;
    }
    return false;
}

int Engine::AddFixedStepHook(FixedStepHook hook) {
    // Drawing from the same counter as frame hooks lets RemoveFrameHook tell the two kinds apart
    // by id alone.
    fixedStepHooks_.push_back(
        std::make_unique<FixedStepHookEntry>(FixedStepHookEntry{++lastFrameHookId_, std::move(hook)}));
    return lastFrameHookId_;
}

void Engine::RunFixedStepHooks() {
    const float dt = clock_.fixedDeltaTime;
    // Hooks added by a running hook lie beyond this count and first run in the next fixed step,
    // which may still be in the same frame.
    const std::size_t count = fixedStepHooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        FixedStepHookEntry* entry = fixedStepHooks_[i].get();
        if (entry->id == 0 || !entry->hook) continue;
        try {
            entry->hook(dt);
        } catch (const std::exception& e) {
            EngineLog::LogException(e);
        } catch (...) {
            EngineLog::LogException("a fixed-step hook failed with an unknown error");
        }
    }
    std::erase_if(fixedStepHooks_, [](const std::unique_ptr<FixedStepHookEntry>& h) { return h->id == 0; });
}

void Engine::RunFrameHooks() {
    // Read once, so the hooks of one pass get the same deltas even if one of them changes the
    // clock.
    const float dt = clock_.deltaTime;
    const float unscaledDt = clock_.unscaledDeltaTime;
    // Hooks added during the pass sit beyond `count`.
    const std::size_t count = frameHooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        FrameHookEntry* entry = frameHooks_[i].get();
        if (entry->id == 0 || !entry->hook) continue;
        try {
            entry->hook(dt, unscaledDt);
        } catch (const std::exception& e) {
            EngineLog::LogException(e);
        } catch (...) {
            EngineLog::LogException("a frame hook failed with an unknown error");
        }
    }
    if (frameHooksRemoved_) {
        std::erase_if(frameHooks_, [](const std::unique_ptr<FrameHookEntry>& h) { return h->id == 0; });
        frameHooksRemoved_ = false;
    }
}

void Engine::DeferDestroy(const std::shared_ptr<Object>& target) {
    if (IsNull(target)) return;
    // No further frame will empty the queue after shutdown, so the target is destroyed at once.
    // This also covers destroys requested by hooks while the scenes are being unloaded.
    if (shutDown_) {
        SceneObject::DestroyImmediate(target);
        return;
    }
    pendingDestroy_.push_back(target);
}

void Engine::ProcessDeferredDestroys() {
    for (int round = 0; round < kMaxDestroyRounds && !pendingDestroy_.empty(); ++round) {
        // The queue is emptied before destroying, because destruction hooks may queue more
        // targets; those form the next round. Whatever is left after the last round stays queued
        // for the next frame.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& target : batch) SceneObject::DestroyImmediate(target);
    }
}

void Engine::SendNativeMessage(const std::string& objectName, const std::string& method,
                               const std::string& argument) {
    auto& queue = NativeMessages();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({objectName, method, argument});
}

void Engine::DeliverNativeMessages() {
    std::vector<NativeMessage> batch;
    {
        auto& queue = NativeMessages();
        std::lock_guard lock(queue.mutex);
        // Only the swap happens under the lock. A receiver may therefore send messages itself
        // without deadlocking, and those arrive in the next frame.
        batch.swap(queue.messages);
    }
    for (const auto& m : batch) {
        // Looked up for each message at its turn, so it sees objects created, renamed or destroyed
        // by the messages before it.
        auto target = SceneObject::Find(m.objectName);
        if (!target) {
            EngineLog::LogWarning("native message " + m.method + ": no object named \"" + m.objectName + "\"");
            continue;
        }
        std::shared_ptr<Component> receiver;
        const Overload* overload = nullptr;
        for (const auto& c : std::vector(target->Components())) {
            if (IsNull(c)) continue;
            if ((overload = FindStringMethod(*c, m.method))) {
                receiver = c;
                break;
            }
        }
        if (!receiver) {
            EngineLog::LogWarning("native message: no component of \"" + m.objectName + "\" has a method " +
                                  m.method + "(string)");
            continue;
        }
        CallHook(*receiver, [&](Component& c) {
            Any args[] = {Any(m.argument)};
            overload->invoke(static_cast<Object*>(&c), args);
        });
    }
}

// A component that an earlier receiver disabled or destroyed is skipped.
void Engine::Broadcast(const std::function<void(Component&)>& call) {
    for (const auto& c : ActiveComponents())
        if (c->IsActiveAndEnabled()) CallHook(*c, call);
}

void Engine::SendApplicationFocus(bool hasFocus) {
    if (!shutDown_) Broadcast([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationPause(bool paused) {
    if (!shutDown_) Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (shutDown_ || quitting_) return;
    // Keeps a second Quit from within OnApplicationQuit from broadcasting again; shutDown_ cannot
    // do this, as it is set only in Shutdown.
    quitting_ = true;
    Broadcast([](Component& c) { c.OnApplicationQuit(); });
    Shutdown();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the teardown, so a hook that calls Shutdown returns at once and DeferDestroy
    // stops queueing.
    shutDown_ = true;
    routines_->StopEverything();
    pendingDestroy_.clear();
    scenes_->UnloadAll();
    // Repeated because hooks running while the scenes unload may have started new routines.
    routines_->StopEverything();
    // Saved last, so preferences changed by OnDisable or OnDestroy are included.
    if (preferences_->IsDirty()) preferences_->Save();
}

}  // namespace vornel
