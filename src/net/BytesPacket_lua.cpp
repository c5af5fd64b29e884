/*
 * Describes BytesPacket to the reflection registry as a packet that can be made empty or straight
 * from a finished frame of bytes.
 */
#include "platform/core/TypeBuilder.h"
#include "src/net/BytesPacket.h"

namespace vornel::game {

const TypeInfo* BytesPacket::Type() const { return TypeRegistry::Instance().Find<BytesPacket>(); }

void ReflectBytesPacket() {
    TypeBuilder<BytesPacket>("BytesPacket")
        .Base<fw::Packet>()
        .Constructor<>()
        .Constructor<Bytes>()
        .Field("bytes", &BytesPacket::bytes)
        .Method("Clear", &BytesPacket::Clear);
}

}  // namespace vornel::game
