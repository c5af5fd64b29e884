/*
 * Describes StringItem to the reflection registry with its two text fields and a default
 * constructor, for Type to find.
 */
#include "platform/core/TypeBuilder.h"
#include "src/lua/StringItem.h"

namespace vornel::game {

const TypeInfo* StringItem::Type() const { return TypeRegistry::Instance().Find<StringItem>(); }

void ReflectStringItem() {
    TypeBuilder<StringItem>("StringItem").Constructor<>().Field("ID", &StringItem::ID).Field("text", &StringItem::text);
}

}  // namespace vornel::game
