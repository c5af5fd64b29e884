/*
 * Describes PacketStream for reflection: construction empty or from bytes, a Position that can
 * also be set, and reads that return copies.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/PacketStream.h"

namespace vornel::fw {

const TypeInfo* PacketStream::Type() const { return TypeRegistry::Instance().Find<PacketStream>(); }

void ReflectPacketStream() {
    using S = PacketStream;
    // Write is overloaded, so the cast picks the Bytes form; the pointer-and-size form is not
    // exposed.
    TypeBuilder<S>("PacketStream")
        .Constructor<>()
        .Constructor<Bytes>()
        .Property("Length", &S::Length)
        .Property("Position", &S::Position, &S::SetPosition)
        .Method("Read", &S::Read)
        .Method("ReadToEnd", &S::ReadToEnd)
        .Method("Write", static_cast<void (S::*)(const Bytes&)>(&S::Write))
        .Method("ToArray", &S::ToArray)
        .Method("Clear", &S::Clear);
}

}  // namespace vornel::fw
