#include "platform/core/TypeBuilder.h"
#include "platform/framework/ProcedureBase.h"

namespace vornel::fw {

// The game's own procedure base owns the name "ProcedureBase" for scripts.
void ReflectProcedureBase() {
    TypeBuilder<ProcedureBase>("FrameworkProcedureBase").Property("IsCurrent", &ProcedureBase::IsCurrent);
}

}  // namespace vornel::fw
