/*
 * Drives the life of a tree node and gives it access to its owner and variables. Tick starts,
 * updates and ends a task; parents reach their children through TickChild, which leads back to
 * Tick, so a tick travels down the tree. The running_ flag ties OnStart to OnEnd, whichever of
 * Tick or Abort ends the run.
 */
#include "platform/behavior/Task.h"

#include <typeinfo>

#include "platform/behavior/BehaviorComponent.h"
#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel::bt {

const TypeInfo* Task::Type() const {
    auto& registry = TypeRegistry::Instance();
    if (const TypeInfo* t = registry.Find(typeid(*this))) return t;
    return registry.Find<Task>();
}

std::shared_ptr<BehaviorComponent> Task::GetOwner() const {
    if (!owner_ || owner_->IsDestroyed()) return nullptr;
    return owner_->SharedAs<BehaviorComponent>();
}

std::shared_ptr<SceneObject> Task::GetSceneObject() const { return owner_ ? owner_->GetSceneObject() : nullptr; }

std::shared_ptr<Transform> Task::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

std::shared_ptr<SceneObject> Task::ResolveObject(const TaskVar<SharedSceneObject>& variable) const {
    // An empty slot and a destroyed object both fall through to the tree's own object.
    if (auto* v = variable.Get())
        if (auto held = v->Get()) return held;
    return GetSceneObject();
}

TaskVariableSlot* Task::FindVariable(const std::string& name) const {
    for (TaskVariableSlot* s : slots_)
        if (s->Name() == name) return s;
    return nullptr;
}

std::shared_ptr<SharedVariable> Task::GetVariable(const std::string& name) const {
    TaskVariableSlot* s = FindVariable(name);
    return s ? s->Variable() : nullptr;
}

void Task::SetVariable(const std::string& name, std::shared_ptr<SharedVariable> variable) {
    TaskVariableSlot* s = FindVariable(name);
    if (!s) throw AnyError("task '" + Name() + "' has no variable '" + name + "'");
    s->Assign(std::move(variable));
}

TaskStatus Task::Tick() {
    if (!running_) {
        running_ = true;
        status_ = TaskStatus::Running;
        OnStart();
    }
    TaskStatus s = OnUpdate();
    status_ = s;
    // OnUpdate may have led to Abort on this task, which already called OnEnd; testing running_
    // again keeps OnEnd from running twice.
    if (s != TaskStatus::Running && running_) {
        running_ = false;
        OnEnd();
    }
    return s;
}

void Task::Abort() {
    if (!running_) return;
    for (Task* child : children_) child->Abort();
    // Cleared before OnEnd, so an Abort made from inside that hook returns at once.
    running_ = false;
    OnEnd();
}

TaskStatus Task::TickChild(Task& child) {
    // Running keeps the parent in place: on Success a Sequence would move to its next child, on
    // Failure a Selector would.
    if (owner_ && owner_->IsStopping()) return TaskStatus::Running;
    return child.Tick();
}

}  // namespace vornel::bt
