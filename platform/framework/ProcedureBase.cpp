/*
 * Connects a procedure to its manager through owner_, which the manager sets and clears.
 */
#include "platform/framework/ProcedureBase.h"

#include "platform/core/Type.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ProcedureManager.h"

namespace vornel::fw {

// Compares addresses, so it is true for this very object, and false without an owner.
bool ProcedureBase::IsCurrent() const { return owner_ && owner_->CurrentProcedure().get() == this; }

const TypeInfo* ProcedureBase::Type() const { return TypeRegistry::Instance().Find<ProcedureBase>(); }

void ProcedureBase::ChangeState(std::type_index procedureType) {
    if (!owner_) {
        FrameworkLog::Warning("Procedure is not registered; it can not change state.");
        return;
    }
    // Passes itself along so the manager can check that the request comes from the current
    // procedure.
    owner_->ChangeFrom(*this, procedureType);
}

}  // namespace vornel::fw
