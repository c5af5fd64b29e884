#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"

namespace vornel::bt {

class Task;
class TaskVariableSlot;

// One variable a task type declares, read from a prototype instance.
struct TaskVariableInfo {
    std::string name;
    std::string kind;         // "SharedVariable" when any kind is accepted
    Any defaultValue;         // none when the default has no value or is missing
    bool missingByDefault = false;
    const TaskVariableSlot* prototype = nullptr;
};

// A registered task type: its name, how to make one, and what assets may write about it.
struct TaskTypeInfo {
    std::string name;
    std::function<std::shared_ptr<Task>()> create;
    std::shared_ptr<Task> prototype;
    std::vector<TaskVariableInfo> variables;  // declaration order
    int minChildren = 0;
    int maxChildren = 0;

    const TaskVariableInfo* FindVariable(const std::string& variable) const {
        for (const auto& v : variables)
            if (v.name == variable) return &v;
        return nullptr;
    }
};

}  // namespace vornel::bt
