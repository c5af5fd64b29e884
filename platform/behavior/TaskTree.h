#pragma once

#include <memory>
#include <vector>

namespace vornel::bt {

class BehaviorComponent;
class Task;
class TreeAsset;
class VariableSet;
struct TaskDescription;

// The tasks a behaviour component built from its asset, in depth-first order (parents before children).
class TaskTree {
public:
    // Creates the tasks and binds their variables to `variables` (the component's tree variables, already
    // built from the asset) and to the global set.
    static std::shared_ptr<TaskTree> Build(const TreeAsset& asset, BehaviorComponent& owner, VariableSet& variables);
    ~TaskTree();

    Task* Root() const { return root_; }
    const std::vector<std::shared_ptr<Task>>& Tasks() const { return tasks_; }
    bool Awoken() const { return awoken_; }
    void SetAwoken() { awoken_ = true; }
    // Cuts the tasks off their owner (the component is going away while someone still holds a task).
    void Detach();

private:
    Task* BuildTask(const TaskDescription& description, Task* parent, BehaviorComponent& owner,
                    VariableSet& variables);

    std::vector<std::shared_ptr<Task>> tasks_;
    Task* root_ = nullptr;
    bool awoken_ = false;
};

}  // namespace vornel::bt
