#pragma once

#include <memory>
#include <string>

#include "platform/behavior/SharedVariable.h"

namespace vornel::bt {

class Task;

// One variable a task declares: a name, the kind it accepts and the variable it currently uses. That
// variable is the task's own (the declared default, or a value written in the asset) or a tree or global
// variable the asset binds by name, so writes through a bound slot reach the tree and every other task
// bound to the same name. A slot can also be missing (no variable at all).
class TaskVariableSlot {
public:
    enum class Origin { Default, Own, Tree, Global, Missing };

    TaskVariableSlot(const TaskVariableSlot&) = delete;
    TaskVariableSlot& operator=(const TaskVariableSlot&) = delete;
    virtual ~TaskVariableSlot() = default;

    const std::string& Name() const { return name_; }
    // The accepted kind's name; "SharedVariable" when any kind is accepted.
    virtual std::string KindName() const = 0;
    virtual bool Accepts(const SharedVariable& variable) const = 0;
    // A new variable of the accepted kind holding the declared default; null when the default is missing.
    virtual std::shared_ptr<SharedVariable> MakeDefault() const = 0;
    // A new variable of the accepted kind without a value; null when any kind is accepted.
    virtual std::shared_ptr<SharedVariable> MakeEmpty() const = 0;

    const std::shared_ptr<SharedVariable>& Variable() const { return variable_; }
    bool IsMissing() const { return variable_ == nullptr; }
    Origin GetOrigin() const { return origin_; }
    // The tree or global variable name of a bound slot, else empty.
    const std::string& BoundName() const { return boundName_; }

    // Uses `variable` from now on (null makes the slot missing); throws AnyError for a kind it does not
    // accept. The slot then counts as the task's own until Restore().
    void Assign(std::shared_ptr<SharedVariable> variable);
    // Set while a tree is built from an asset.
    void BindTo(std::shared_ptr<SharedVariable> variable, Origin origin, std::string boundName);
    void SetInitial(std::shared_ptr<const SharedVariable> prototype);
    void SetMissing();
    // Back to how the tree was built: the same binding, or a fresh copy of the initial own value.
    void Restore();

protected:
    TaskVariableSlot(Task* task, std::string name);
    // Called whenever the variable changes so a typed slot can cache its pointer.
    virtual void OnVariableChanged() = 0;
    void Initialize();

private:
    void Use(std::shared_ptr<SharedVariable> variable);

    std::string name_;
    std::shared_ptr<SharedVariable> variable_;
    Origin origin_ = Origin::Default;
    Origin builtOrigin_ = Origin::Default;
    std::string boundName_;
    std::shared_ptr<SharedVariable> bound_;           // Tree or Global: the variable bound to
    std::shared_ptr<const SharedVariable> initial_;   // Own: the asset's value
};

}  // namespace vornel::bt
