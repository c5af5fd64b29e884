#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/SharedSceneObject.h"
#include "platform/behavior/TaskStatus.h"
#include "platform/behavior/TaskVar.h"
#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
class Transform;
}  // namespace vornel

namespace vornel::bt {

class BehaviorComponent;

// A node of a behaviour tree. The runtime calls the hooks:
//   OnAwake             once per built tree, before its first run
//   OnStart             each time the task begins
//   OnUpdate            each tick while it runs; Running keeps it running
//   OnEnd               when it stops: after a Success or Failure, or when its tree is stopped mid-run
//   OnReset             when its tree is stopped or torn down; the task's own variables are back at their
//                       initial values by then, bound ones are left alone
//   OnBehaviorComplete  when the whole tree completed (its root gave Success or Failure)
// Variables are TaskVar members (see TaskVar.h); an asset binds them by name.
class Task : public Object {
public:
    static constexpr int kAnyNumber = INT_MAX;

    Task() = default;
    ~Task() override = default;
    const TypeInfo* Type() const override;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnReset() {}
    virtual void OnBehaviorComplete() {}

    // How many children an asset may give this task.
    virtual int MinChildren() const { return 0; }
    virtual int MaxChildren() const { return 0; }

    // The behaviour component running this task; null outside a built tree.
    BehaviorComponent* Owner() const { return owner_; }
    std::shared_ptr<BehaviorComponent> GetOwner() const;
    // The tree's own object (the one carrying the behaviour component) and its transform.
    std::shared_ptr<SceneObject> GetSceneObject() const;
    std::shared_ptr<Transform> GetTransform() const;
    // The object a scene-object variable holds, else the tree's own object.
    std::shared_ptr<SceneObject> ResolveObject(const TaskVar<SharedSceneObject>& variable) const;

    // The registered type name, and the name the asset gives this instance (the type name when none).
    const std::string& TypeName() const { return typeName_; }
    const std::string& Name() const { return name_.empty() ? typeName_ : name_; }
    Task* Parent() const { return parent_; }
    const std::vector<Task*>& Children() const { return children_; }
    bool IsRunning() const { return running_; }
    // The result of the last update.
    TaskStatus Status() const { return status_; }

    const std::vector<TaskVariableSlot*>& Variables() const { return slots_; }
    TaskVariableSlot* FindVariable(const std::string& name) const;
    // The variable a slot uses; null when the slot is missing or unknown.
    std::shared_ptr<SharedVariable> GetVariable(const std::string& name) const;
    // Makes the slot use `variable` (unbinding it); throws AnyError for an unknown name or a wrong kind.
    void SetVariable(const std::string& name, std::shared_ptr<SharedVariable> variable);

    // One update, starting the task first when it is not running and ending it when it completes.
    TaskStatus Tick();
    // Ends a running task, its running children first.
    void Abort();

protected:
    // Composites and decorators run their children through this: once the tree is being stopped it holds
    // everything where it is (Running) so nothing new starts.
    TaskStatus TickChild(Task& child);

private:
    friend class TaskVariableSlot;
    friend class TaskTree;

    BehaviorComponent* owner_ = nullptr;
    Task* parent_ = nullptr;
    std::vector<Task*> children_;
    std::vector<TaskVariableSlot*> slots_;
    std::string typeName_;
    std::string name_;
    TaskStatus status_ = TaskStatus::Failure;
    bool running_ = false;
};

}  // namespace vornel::bt
