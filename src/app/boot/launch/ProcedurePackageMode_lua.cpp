/*
 * Registers ProcedurePackageMode with IsDone as its one described field and answers Type() by
 * looking the class up in the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/launch/ProcedurePackageMode.h"

namespace vornel::game {

const TypeInfo* ProcedurePackageMode::Type() const { return TypeRegistry::Instance().Find<ProcedurePackageMode>(); }

void ReflectProcedurePackageMode() {
    TypeBuilder<ProcedurePackageMode>("ProcedurePackageMode")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("IsDone", &ProcedurePackageMode::IsDone);
}

}  // namespace vornel::game
