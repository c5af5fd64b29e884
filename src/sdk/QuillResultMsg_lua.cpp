/*
 * Registers QuillResultMsg for Lua with its two codes, the data text and the static FromJson, and
 * gives a record its type entry from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/QuillResultMsg.h"

namespace vornel::game {

const TypeInfo* QuillResultMsg::Type() const { return TypeRegistry::Instance().Find<QuillResultMsg>(); }

void ReflectQuillResultMsg() {
    using M = QuillResultMsg;
    TypeBuilder<M>("QuillResultMsg")
        .Constructor<>()
        .Field("requestCode", &M::requestCode)
        .Field("ResultCode", &M::ResultCode)
        .Field("data", &M::data)
        .Static("FromJson", &M::FromJson);
}

}  // namespace vornel::game
