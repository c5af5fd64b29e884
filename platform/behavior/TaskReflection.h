#pragma once

#include <memory>
#include <string>

#include "platform/behavior/Task.h"
#include "platform/core/TypeBuilder.h"

namespace vornel::bt {

// Describes task class T for scripts: base `TaskBase`, a constructor without arguments, and one property per
// declared variable (read from a prototype), holding the SharedVariable the task uses. Setting one assigns
// the task its own variable. Returns the builder for more members.
template <class T, class TaskBase = Task>
TypeBuilder<T> ReflectTask(const std::string& name) {
    TypeBuilder<T> b(name);
    b.template Base<TaskBase>().template Constructor<>();
    T prototype;
    for (const TaskVariableSlot* slot : prototype.Variables()) {
        PropertyInfo p;
        p.name = slot->Name();
        p.value = ParamOf<std::shared_ptr<SharedVariable>>();
        p.get = [variable = slot->Name()](void* self) {
            return Any(TypeBuilder<T>::Self(self)->GetVariable(variable));
        };
        p.set = [variable = slot->Name()](void* self, const Any& v) {
            TypeBuilder<T>::Self(self)->SetVariable(variable, AnyConvert<std::shared_ptr<SharedVariable>>::From(v));
        };
        b.Info().AddProperty(std::move(p));
    }
    return b;
}

}  // namespace vornel::bt
