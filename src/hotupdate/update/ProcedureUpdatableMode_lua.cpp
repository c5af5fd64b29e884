/*
 * Registers ProcedureUpdatableMode by name with its download state, and finds that entry again for
 * Type(). The steps and event handlers are private and not registered, so code going through the
 * registry sees the state of the update but cannot call its steps.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"

namespace vornel::game {

const TypeInfo* ProcedureUpdatableMode::Type() const { return TypeRegistry::Instance().Find<ProcedureUpdatableMode>(); }

void ReflectProcedureUpdatableMode() {
    using P = ProcedureUpdatableMode;
    // Fields passed with false are bookkeeping that the native steps write. m_UpdateAllComplete is
    // registered without it; OnUpdate leaves the procedure as soon as it is true. CountedLength
    // goes through its getter.
    TypeBuilder<P>("ProcedureUpdatableMode")
        .Base<ProcedureBase>()
        .Constructor<>()
        .Field("m_UpdateLengthData", &P::m_UpdateLengthData, false)
        .Field("m_UpdateTotalZipLength", &P::m_UpdateTotalZipLength, false)
        .Field("m_UpdateSuccessCount", &P::m_UpdateSuccessCount, false)
        .Field("m_UpdateAllComplete", &P::m_UpdateAllComplete)
        .Field("m_UpdateCount", &P::m_UpdateCount, false)
        .Field("m_UpdateErrorCount", &P::m_UpdateErrorCount, false)
        .Field("m_ServerInfoUrl", &P::m_ServerInfoUrl)
        .Field("m_CheckVersionCount", &P::m_CheckVersionCount)
        .Field("m_CheckResourcesCount", &P::m_CheckResourcesCount)
        .Field("isUpdateResources", &P::isUpdateResources, false)
        .Property("CountedLength", &P::CountedLength);
}

}  // namespace vornel::game
