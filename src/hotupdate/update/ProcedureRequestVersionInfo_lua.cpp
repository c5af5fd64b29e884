#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"

namespace vornel::game {

const TypeInfo* ProcedureRequestVersionInfo::Type() const { return TypeRegistry::Instance().Find<ProcedureRequestVersionInfo>(); }

void ReflectProcedureRequestVersionInfo() {
    TypeBuilder<ProcedureRequestVersionInfo>("ProcedureRequestVersionInfo").Base<ProcedureBase>().Constructor<>();
}

}  // namespace vornel::game
