/*
 * Makes ProcedurePCLua constructible through reflection and exposes isDone; LoadScripts and the
 * path constants are not registered.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/boot/ProcedurePCLua.h"

namespace vornel::game {

const TypeInfo* ProcedurePCLua::Type() const { return TypeRegistry::Instance().Find<ProcedurePCLua>(); }

void ReflectProcedurePCLua() {
    TypeBuilder<ProcedurePCLua>("ProcedurePCLua")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("isDone", &ProcedurePCLua::isDone);
}

}  // namespace vornel::game
