#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/TaskTypeInfo.h"

namespace vornel::bt {

// Task types by name. The runtime's standard tasks are registered when the registry is first used; game
// code registers its own before loading the assets that name them:
//   bt::TaskRegistry::Instance().Register<CheckDistance>("CheckDistance");
class TaskRegistry {
public:
    using Factory = std::function<std::shared_ptr<Task>()>;

    static TaskRegistry& Instance();
    TaskRegistry(const TaskRegistry&) = delete;
    TaskRegistry& operator=(const TaskRegistry&) = delete;

    template <class T>
    const TaskTypeInfo& Register(const std::string& name) {
        return Register(name, [] { return std::make_shared<T>(); });
    }
    // A later registration of a name takes over for assets loaded afterwards; earlier entries stay valid.
    const TaskTypeInfo& Register(const std::string& name, Factory factory);

    const TaskTypeInfo* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // Registered names, in registration order.
    std::vector<std::string> Names() const;
    // Variable names a task type declares, in declaration order; empty for an unknown type.
    std::vector<std::string> VariableNames(const std::string& name) const;

private:
    TaskRegistry();

    std::vector<std::unique_ptr<TaskTypeInfo>> entries_;
    std::map<std::string, const TaskTypeInfo*> byName_;
    std::vector<std::string> order_;
};

}  // namespace vornel::bt
