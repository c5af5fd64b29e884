#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/behavior/EventCallback.h"
#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/TaskStatus.h"
#include "platform/behavior/VariableSet.h"
#include "platform/engine/Component.h"

namespace vornel::bt {

class BehaviorManager;
class Task;
class TaskTree;
class TreeAsset;

// The behaviour component: runs one behaviour tree on its scene object.
//
// Binding an asset builds the tree variables (copies of the asset's declarations) and the tasks. A run
// starts with EnableBehavior() (or when the component becomes enabled with StartWhenEnabled set) and is
// ticked once per frame by the BehaviorManager while the component is active and enabled. A run ends when
// the root completes (every task's OnBehaviorComplete runs, then the end handlers; with RestartWhenComplete
// a new run starts on the next tick) or when DisableBehavior() stops it (running tasks end, every task is
// reset, then the end handlers). DisableBehavior(true) pauses: the run keeps its place and EnableBehavior()
// resumes it.
//
// Tree events: an event sent with n arguments (0 to 3) reaches the handlers registered for its name with n
// arguments, in registration order. Registering a handler equal to one already registered for the same
// name and argument count does nothing; unregistering removes exactly the equal one.
class BehaviorComponent : public Component {
public:
    using EndHandler = EventCallback<const std::shared_ptr<BehaviorComponent>&>;

    BehaviorComponent();
    ~BehaviorComponent() override;
    const TypeInfo* Type() const override;

    // Rebinds to another asset (null unbinds): the current run stops, tree variables and tasks are rebuilt,
    // and a component that was running starts again on the new tree. The same asset again does nothing.
    void SetAsset(std::shared_ptr<TreeAsset> asset);
    const std::shared_ptr<TreeAsset>& GetAsset() const { return asset_; }

    const std::string& BehaviorName() const { return behaviorName_; }
    void SetBehaviorName(std::string name) { behaviorName_ = std::move(name); }
    int Group() const { return group_; }
    void SetGroup(int group) { group_ = group; }
    bool StartWhenEnabled() const { return startWhenEnabled_; }
    void SetStartWhenEnabled(bool value) { startWhenEnabled_ = value; }
    bool RestartWhenComplete() const { return restartWhenComplete_; }
    void SetRestartWhenComplete(bool value) { restartWhenComplete_ = value; }

    // Starts a run, or resumes a paused one. Does nothing without an asset.
    void EnableBehavior();
    void DisableBehavior(bool pause = false);
    // A run is in progress and not paused.
    bool IsRunning() const { return state_ == State::Running; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Running during a run, else how the last run ended (Failure when it was stopped).
    TaskStatus ExecutionStatus() const { return status_; }

    // Tree variables, in declaration order (variables set under new names come last).
    std::shared_ptr<SharedVariable> GetVariable(const std::string& name) const { return variables_.Get(name); }
    template <class V>
    std::shared_ptr<V> GetVariable(const std::string& name) const {
        return std::dynamic_pointer_cast<V>(variables_.Get(name));
    }
    // Copies the variable's value into the tree variable of that name (adding a copy when there is none);
    // false, with a warning, when the value does not fit its kind.
    bool SetVariable(const std::string& name, const std::shared_ptr<SharedVariable>& variable);
    // Sets an existing tree variable's value; false when there is none or the value does not fit.
    bool SetVariableValue(const std::string& name, const Any& value);
    std::vector<std::shared_ptr<SharedVariable>> GetAllVariables() const { return variables_.All(); }

    bool RegisterEvent(const std::string& name, EventHandler0 handler) { return Register(name, std::move(handler)); }
    bool RegisterEvent(const std::string& name, EventHandler1 handler) { return Register(name, std::move(handler)); }
    bool RegisterEvent(const std::string& name, EventHandler2 handler) { return Register(name, std::move(handler)); }
    bool RegisterEvent(const std::string& name, EventHandler3 handler) { return Register(name, std::move(handler)); }
    bool UnregisterEvent(const std::string& name, const EventHandler0& handler) { return Unregister(name, handler); }
    bool UnregisterEvent(const std::string& name, const EventHandler1& handler) { return Unregister(name, handler); }
    bool UnregisterEvent(const std::string& name, const EventHandler2& handler) { return Unregister(name, handler); }
    bool UnregisterEvent(const std::string& name, const EventHandler3& handler) { return Unregister(name, handler); }
    void SendEvent(const std::string& name);
    void SendEvent(const std::string& name, const Any& a);
    void SendEvent(const std::string& name, const Any& a, const Any& b);
    void SendEvent(const std::string& name, const Any& a, const Any& b, const Any& c);
    // Handlers registered for the name, all argument counts together.
    std::size_t EventHandlerCount(const std::string& name) const;

    // Called with this component whenever a run ends (completed or stopped).
    bool AddOnBehaviorEnd(EndHandler handler);
    bool RemoveOnBehaviorEnd(const EndHandler& handler);

    // The built tasks, depth first; empty while unbound.
    const std::vector<std::shared_ptr<Task>>& Tasks() const;
    Task* RootTask() const;
    // The first task with that asset name (or type name when it has none).
    Task* FindTask(const std::string& name) const;

    // One tick of the run (the manager calls it once per frame).
    void Tick();
    // True while a stop asked for during this tree's own tick waits for the tick to unwind.
    bool IsStopping() const { return stopPending_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BehaviorManager;
    enum class State { Stopped, Running, Paused };
    using AnyHandler = std::variant<EventHandler0, EventHandler1, EventHandler2, EventHandler3>;
    struct HandlerEntry {
        AnyHandler handler;
        bool live = true;
    };
    struct EndEntry {
        EndHandler handler;
        bool live = true;
    };

    void Rebuild();
    void StartRun();
    void StopRun(bool reset);
    void ResetTasks();
    void Complete(TaskStatus status);
    void ApplyPending(TaskStatus status);
    void NotifyEnd();
    void Schedule();
    void Unschedule();
    bool Register(const std::string& name, AnyHandler handler);
    bool Unregister(const std::string& name, const AnyHandler& handler);
    template <std::size_t N, class... A>
    void Dispatch(const std::string& name, const A&... args);

    std::shared_ptr<TreeAsset> asset_;
    std::shared_ptr<TreeAsset> pendingAsset_;
    bool assetPending_ = false;
    std::string behaviorName_;
    int group_ = 0;
    bool startWhenEnabled_ = true;
    bool restartWhenComplete_ = false;

    VariableSet variables_;
    std::shared_ptr<TaskTree> tree_;
    State state_ = State::Stopped;
    TaskStatus status_ = TaskStatus::Failure;
    bool activeAndEnabled_ = false;
    bool ticking_ = false;
    bool stopPending_ = false;
    bool stopPendingIsPause_ = true;

    std::unordered_map<std::string, std::vector<std::shared_ptr<HandlerEntry>>> events_;
    std::vector<std::shared_ptr<EndEntry>> endHandlers_;

    std::weak_ptr<BehaviorManager> manager_;
    std::size_t scheduleSlot_ = 0;
};

}  // namespace vornel::bt
