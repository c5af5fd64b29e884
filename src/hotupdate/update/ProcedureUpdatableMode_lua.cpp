#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"

namespace vornel::game {

const TypeInfo* ProcedureUpdatableMode::Type() const { return TypeRegistry::Instance().Find<ProcedureUpdatableMode>(); }

void ReflectProcedureUpdatableMode() {
    TypeBuilder<ProcedureUpdatableMode>("ProcedureUpdatableMode").Base<ProcedureBase>().Constructor<>();
}

}  // namespace vornel::game
