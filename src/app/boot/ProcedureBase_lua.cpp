/*
 * Registers ProcedureBase without a constructor, as it is abstract; UseNative is read through the
 * virtual, so each derived procedure gives its own answer.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/ProcedureBase.h"

namespace vornel::game {

const TypeInfo* ProcedureBase::Type() const { return TypeRegistry::Instance().Find<ProcedureBase>(); }

void ReflectProcedureBase() {
    TypeBuilder<ProcedureBase>("ProcedureBase")
        .Base<fw::ProcedureBase>()
        .Property("UseNative", &ProcedureBase::UseNative);
}

}  // namespace vornel::game
