/*
 * Registers NotifyInfo for Lua with its two strings and the static FromJson, and gives a record
 * its type entry from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/NotifyInfo.h"

namespace vornel::game {

const TypeInfo* NotifyInfo::Type() const { return TypeRegistry::Instance().Find<NotifyInfo>(); }

void ReflectNotifyInfo() {
    using N = NotifyInfo;
    TypeBuilder<N>("NotifyInfo")
        .Constructor<>()
        .Field("notify", &N::notify)
        .Field("resultData", &N::resultData)
        .Static("FromJson", &N::FromJson);
}

}  // namespace vornel::game
