/*
 * Gives scripts a static TaskRegistry table for asking which task types, task variables and
 * variable kinds exist. Each function fetches its registry when called, so types registered after
 * this setup show up too. Kinds come from VariableKindRegistry, although scripts ask for them
 * here.
 */
#include "platform/behavior/TaskRegistry.h"
#include "platform/behavior/VariableKindRegistry.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::bt {

void ReflectTaskRegistry() {
    using Names = std::vector<std::string>;
    TypeInfo& info = reflection::StaticClass<TaskRegistry>("TaskRegistry").Info();
    reflection::Static<Names>(info, "Names", [] { return TaskRegistry::Instance().Names(); });
    reflection::Static<bool, std::string>(info, "Has",
                                          [](const std::string& name) { return TaskRegistry::Instance().Has(name); });
    reflection::Static<Names, std::string>(
        info, "VariableNames", [](const std::string& name) { return TaskRegistry::Instance().VariableNames(name); });
    reflection::Static<Names>(info, "VariableKinds", [] { return VariableKindRegistry::Instance().Names(); });
}

}  // namespace vornel::bt
