/*
 * Keeps the task types that assets can name. Registering one builds a prototype, reads its child
 * limits and declared variables into an entry, and points the name at that entry; lookups go
 * through the name map. Entries are not removed or replaced, so pointers handed out earlier keep
 * working.
 */
#include "platform/behavior/TaskRegistry.h"

#include "platform/behavior/StandardTasks.h"
#include "platform/behavior/Task.h"

namespace vornel::bt {

TaskRegistry& TaskRegistry::Instance() {
    static TaskRegistry registry;
    return registry;
}

// Passes itself on, because the static in Instance() is still being built here and calling
// Instance() again would re-enter its initialisation.
TaskRegistry::TaskRegistry() { RegisterStandardTasks(*this); }

const TaskTypeInfo& TaskRegistry::Register(const std::string& name, Factory factory) {
    auto info = std::make_unique<TaskTypeInfo>();
    info->name = name;
    info->create = std::move(factory);
    info->prototype = info->create();
    info->minChildren = info->prototype->MinChildren();
    info->maxChildren = info->prototype->MaxChildren();
    for (const TaskVariableSlot* slot : info->prototype->Variables()) {
        TaskVariableInfo v;
        v.name = slot->Name();
        v.kind = slot->KindName();
        v.missingByDefault = slot->IsMissing();
        if (slot->Variable()) v.defaultValue = slot->Variable()->GetValue();
        v.prototype = slot;
        info->variables.push_back(std::move(v));
    }
    // A repeated name keeps its first place in the order, while the map moves on to the new entry.
    if (!byName_.count(name)) order_.push_back(name);
    byName_[name] = info.get();
    entries_.push_back(std::move(info));
    return *entries_.back();
}

const TaskTypeInfo* TaskRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TaskRegistry::Names() const { return order_; }

std::vector<std::string> TaskRegistry::VariableNames(const std::string& name) const {
    std::vector<std::string> names;
    if (const TaskTypeInfo* info = Find(name))
        for (const auto& v : info->variables) names.push_back(v.name);
    return names;
}

}  // namespace vornel::bt
