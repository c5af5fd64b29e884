/*
 * Describes StringInfos to the reflection registry; the container conversion header is included
 * because the value field is an array of shared pointers.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/lua/StringInfos.h"

namespace vornel::game {

const TypeInfo* StringInfos::Type() const { return TypeRegistry::Instance().Find<StringInfos>(); }

void ReflectStringInfos() {
    TypeBuilder<StringInfos>("StringInfos")
        .Constructor<>()
        .Field("key", &StringInfos::key)
        .Field("value", &StringInfos::value);
}

}  // namespace vornel::game
