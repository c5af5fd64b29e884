/*
 * Makes ProcedureRequestVersionInfo known to the type registry under its own name, with its
 * completion flag and two steps reachable by name; Type() then finds that same entry, so
 * ReflectProcedureRequestVersionInfo has to run first.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"

namespace vornel::game {

const TypeInfo* ProcedureRequestVersionInfo::Type() const { return TypeRegistry::Instance().Find<ProcedureRequestVersionInfo>(); }

void ReflectProcedureRequestVersionInfo() {
    using P = ProcedureRequestVersionInfo;
    TypeBuilder<P>("ProcedureRequestVersionInfo")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("IsCompelte", &P::IsCompelte)
        .Method("RequestServerInfos", &P::RequestServerInfos)
        .Method("CheckVersionInfo", &P::CheckVersionInfo);
}

}  // namespace vornel::game
