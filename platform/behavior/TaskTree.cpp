/*
 * Turns a parsed asset into live tasks for one component. Build walks the descriptions
 * recursively, creates each task from its registered type, links it to parent and owner, and then
 * settles each listed variable by its origin. A binding that cannot be met leaves the slot missing
 * instead of stopping the build.
 */
#include "platform/behavior/TaskTree.h"

#include "platform/behavior/GlobalVariables.h"
#include "platform/behavior/Task.h"
#include "platform/behavior/TaskTypeInfo.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/behavior/VariableSet.h"
#include "platform/engine/EngineLog.h"

namespace vornel::bt {

namespace {

// Creates the global when nobody has yet, so later users of the name share it. A slot that takes
// any kind cannot create one, since MakeEmpty gives null, and ends up missing.
void BindGlobal(TaskVariableSlot& slot, const std::string& name) {
    auto& globals = GlobalVariables::Instance()->Variables();
    auto variable = globals.Get(name);
    if (!variable) {
        variable = slot.MakeEmpty();
        if (variable) {
            // MakeEmpty named the variable after the slot; the set has to know it by the global's
            // name.
            variable->SetName(name);
            globals.Add(variable);
        }
    }
    if (variable && slot.Accepts(*variable)) {
        slot.BindTo(std::move(variable), TaskVariableSlot::Origin::Global, name);
        return;
    }
    if (variable)
        EngineLog::LogWarning("global variable '" + name + "' is a " + variable->KindName() + "; task variable '" +
                              slot.Name() + "' takes a " + slot.KindName());
    slot.SetMissing();
}

}  // namespace

std::shared_ptr<TaskTree> TaskTree::Build(const TreeAsset& asset, BehaviorComponent& owner, VariableSet& variables) {
    auto tree = std::make_shared<TaskTree>();
    if (const TaskDescription* root = asset.Root()) tree->root_ = tree->BuildTask(*root, nullptr, owner, variables);
    return tree;
}

TaskTree::~TaskTree() { Detach(); }

// Tasks are shared and can outlive the tree, so their raw owner pointer is cleared before it can
// dangle.
void TaskTree::Detach() {
    for (auto& t : tasks_) t->owner_ = nullptr;
}

Task* TaskTree::BuildTask(const TaskDescription& description, Task* parent, BehaviorComponent& owner,
                          VariableSet& variables) {
    std::shared_ptr<Task> task = description.type->create();
    Task* t = task.get();
    t->typeName_ = description.type->name;
    t->name_ = description.name;
    t->owner_ = &owner;
    t->parent_ = parent;
    // Stored before the children are built, which puts parents first; t stays valid because
    // growing the vector moves only the shared pointers.
    tasks_.push_back(std::move(task));
    for (const VariableBinding& b : description.bindings) {
        TaskVariableSlot* slot = t->FindVariable(b.variable);
        if (!slot) continue;
        switch (b.origin) {
            case TaskVariableSlot::Origin::Tree: {
                auto v = variables.Get(b.name);
                if (v && slot->Accepts(*v)) {
                    slot->BindTo(std::move(v), TaskVariableSlot::Origin::Tree, b.name);
                } else {
                    slot->SetMissing();
                }
                break;
            }
            case TaskVariableSlot::Origin::Global: BindGlobal(*slot, b.name); break;
            case TaskVariableSlot::Origin::Own: slot->SetInitial(b.value); break;
            case TaskVariableSlot::Origin::Missing: slot->SetMissing(); break;
            // The slot already holds its declared default from the task's constructor.
            case TaskVariableSlot::Origin::Default: break;
        }
    }
    for (const TaskDescription& child : description.children)
        t->children_.push_back(BuildTask(child, t, owner, variables));
    return t;
}

}  // namespace vornel::bt
