/*
 * Registers ProcedureEditorMode under ProcedureBase with a default constructor and resolves its
 * Type() from the registry; it adds no members.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/launch/ProcedureEditorMode.h"

namespace vornel::game {

const TypeInfo* ProcedureEditorMode::Type() const { return TypeRegistry::Instance().Find<ProcedureEditorMode>(); }

void ReflectProcedureEditorMode() {
    TypeBuilder<ProcedureEditorMode>("ProcedureEditorMode").Base<ProcedureBase>().Constructor<>();
}

}  // namespace vornel::game
