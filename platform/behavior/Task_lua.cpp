/*
 * Describes the Task base type to scripts: identity, status, owner and scene access as properties,
 * plus access to variables by name. The properties are given a getter only.
 */
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/Task.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Transform.h"

namespace vornel::bt {

void ReflectTask() {
    using Ptr = std::shared_ptr<SharedVariable>;
    auto b = TypeBuilder<Task>("Task");
    b.Property("Name", &Task::Name)
        .Property("TypeName", &Task::TypeName)
        .Property("Status", &Task::Status)
        .Property("Owner", &Task::GetOwner)
        .Property("sceneObject", &Task::GetSceneObject)
        .Property("transform", &Task::GetTransform)
        .Method("IsRunning", &Task::IsRunning);
    TypeInfo& info = b.Info();
    // Variables go through small wrappers with spelled-out signatures, so names arrive as strings
    // and variables as shared pointers, the same type the per-task properties use.
    reflection::Method<Task, Ptr, std::string>(info, "GetVariable",
                                              [](Task& t, const std::string& name) { return t.GetVariable(name); });
    reflection::Method<Task, void, std::string, Ptr>(
        info, "SetVariable", [](Task& t, const std::string& name, const Ptr& v) { t.SetVariable(name, v); });
}

}  // namespace vornel::bt
