/*
 * Registers QuillAccountInfo for Lua with uid, token and the static FromJson, and gives a record
 * its type entry from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/QuillAccountInfo.h"

namespace vornel::game {

const TypeInfo* QuillAccountInfo::Type() const { return TypeRegistry::Instance().Find<QuillAccountInfo>(); }

void ReflectQuillAccountInfo() {
    using A = QuillAccountInfo;
    TypeBuilder<A>("QuillAccountInfo")
        .Constructor<>()
        .Field("uid", &A::uid)
        .Field("token", &A::token)
        .Static("FromJson", &A::FromJson);
}

}  // namespace vornel::game
