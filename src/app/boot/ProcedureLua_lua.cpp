/*
 * Makes ProcedureLua constructible through reflection and exposes its finished flag and its frame
 * handler as fields, on top of what ProcedureBase registers.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/app/boot/ProcedureLua.h"

namespace vornel::game {

const TypeInfo* ProcedureLua::Type() const { return TypeRegistry::Instance().Find<ProcedureLua>(); }

void ReflectProcedureLua() {
    TypeBuilder<ProcedureLua>("ProcedureLua")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("isDone", &ProcedureLua::isDone)
        .Field("luaOnUpdate", &ProcedureLua::luaOnUpdate);
}

}  // namespace vornel::game
