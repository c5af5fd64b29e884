/*
 * Describes the procedure component to reflection, with the two name settings writable and the
 * current procedure read-only.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ProcedureComponent.h"

namespace vornel::fw {

void ReflectProcedureComponent() {
    using StartByName = void (ProcedureComponent::*)(const std::string&);
    using GetByName = std::shared_ptr<ProcedureBase> (ProcedureComponent::*)(const std::string&) const;
    // The casts pick the overloads that take a type name; the template and std::type_index forms
    // are not described. AddProcedure is absent too, so through this description procedures come
    // from AvailableProcedureTypeNames.
    TypeBuilder<ProcedureComponent>("ProcedureComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Property("AvailableProcedureTypeNames", &ProcedureComponent::AvailableProcedureTypeNames,
                  &ProcedureComponent::SetAvailableProcedureTypeNames)
        .Property("EntranceProcedureTypeName", &ProcedureComponent::EntranceProcedureTypeName,
                  &ProcedureComponent::SetEntranceProcedureTypeName)
        .Property("CurrentProcedure", &ProcedureComponent::CurrentProcedure)
        .Method("GetProcedure", static_cast<GetByName>(&ProcedureComponent::GetProcedure))
        .Method("StartProcedure", static_cast<StartByName>(&ProcedureComponent::StartProcedure));
}

}  // namespace vornel::fw
