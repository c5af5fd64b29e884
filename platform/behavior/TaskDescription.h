#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/SharedVariable.h"
#include "platform/behavior/TaskVariableSlot.h"

namespace vornel::bt {

struct TaskTypeInfo;

// How an asset sets one task variable.
struct VariableBinding {
    std::string variable;                              // the task's variable name
    TaskVariableSlot::Origin origin = TaskVariableSlot::Origin::Own;  // Own, Tree, Global or Missing
    std::string name;                                  // Tree and Global: the variable bound to
    std::shared_ptr<const SharedVariable> value;       // Own: the value written in the asset
};

// One task of a loaded tree asset.
struct TaskDescription {
    const TaskTypeInfo* type = nullptr;
    std::string name;  // the asset's name for this instance; may be empty
    std::string path;  // "root", "root.0", "root.0.2": child indices from the root, for messages
    std::vector<VariableBinding> bindings;
    std::vector<TaskDescription> children;
};

}  // namespace vornel::bt
