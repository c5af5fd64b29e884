/*
 * Registers ProcedureSplash with go as its described field, leaves the private nothingToShow_ out,
 * and answers Type() from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/launch/ProcedureSplash.h"

namespace vornel::game {

const TypeInfo* ProcedureSplash::Type() const { return TypeRegistry::Instance().Find<ProcedureSplash>(); }

void ReflectProcedureSplash() {
    TypeBuilder<ProcedureSplash>("ProcedureSplash")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("go", &ProcedureSplash::go);
}

}  // namespace vornel::game
