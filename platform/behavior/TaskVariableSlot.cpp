/*
 * Manages which variable a slot uses and how it gets back to its built state. Use() is the one
 * place that swaps the variable, so the typed pointer in the subclass stays in step. Build-time
 * setters record both the current and the built origin; Assign changes only the current one, which
 * lets Restore undo it.
 */
#include "platform/behavior/TaskVariableSlot.h"

#include "platform/behavior/Task.h"

namespace vornel::bt {

TaskVariableSlot::TaskVariableSlot(Task* task, std::string name) : name_(std::move(name)) {
    if (task) task->slots_.push_back(this);
}

// Runs from the subclass constructor, since MakeDefault and OnVariableChanged are pure virtual in
// this class.
void TaskVariableSlot::Initialize() { Use(MakeDefault()); }

void TaskVariableSlot::Use(std::shared_ptr<SharedVariable> variable) {
    variable_ = std::move(variable);
    OnVariableChanged();
}

void TaskVariableSlot::Assign(std::shared_ptr<SharedVariable> variable) {
    if (variable && !Accepts(*variable))
        throw AnyError("task variable '" + name_ + "' takes a " + KindName() + ", not a " + variable->KindName());
    origin_ = variable ? Origin::Own : Origin::Missing;
    Use(std::move(variable));
}

void TaskVariableSlot::BindTo(std::shared_ptr<SharedVariable> variable, Origin origin, std::string boundName) {
    bound_ = variable;
    boundName_ = std::move(boundName);
    origin_ = builtOrigin_ = origin;
    Use(std::move(variable));
}

void TaskVariableSlot::SetInitial(std::shared_ptr<const SharedVariable> prototype) {
    initial_ = std::move(prototype);
    origin_ = builtOrigin_ = Origin::Own;
    // Works on a clone so that the task's writes do not reach the asset's value.
    auto own = initial_->Clone();
    own->SetName(name_);
    Use(std::move(own));
}

void TaskVariableSlot::SetMissing() {
    origin_ = builtOrigin_ = Origin::Missing;
    Use(nullptr);
}

void TaskVariableSlot::Restore() {
    origin_ = builtOrigin_;
    switch (builtOrigin_) {
        case Origin::Default: Use(MakeDefault()); break;
        case Origin::Own: {
            auto own = initial_->Clone();
            own->SetName(name_);
            Use(std::move(own));
            break;
        }
        case Origin::Tree:
        // Rebinds the same shared variable with whatever value it holds now; nothing is reset.
        case Origin::Global: Use(bound_); break;
        case Origin::Missing: Use(nullptr); break;
    }
}

}  // namespace vornel::bt
