/*
 * Describes JsonPacket to the reflection registry, its text field and Clear included, and answers
 * Type() from the entry made here.
 */
#include "platform/core/TypeBuilder.h"
#include "src/net/JsonPacket.h"

namespace vornel::game {

const TypeInfo* JsonPacket::Type() const { return TypeRegistry::Instance().Find<JsonPacket>(); }

void ReflectJsonPacket() {
    TypeBuilder<JsonPacket>("JsonPacket")
        .Base<fw::Packet>()
        .Constructor<>()
        .Field("JsonData", &JsonPacket::JsonData)
        .Method("Clear", &JsonPacket::Clear);
}

}  // namespace vornel::game
