#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/ProcedureInstall.h"

namespace vornel::game {

const TypeInfo* ProcedureInstall::Type() const { return TypeRegistry::Instance().Find<ProcedureInstall>(); }

void ReflectProcedureInstall() {
    TypeBuilder<ProcedureInstall>("ProcedureInstall").Base<ProcedureBase>().Constructor<>();
}

}  // namespace vornel::game
