/*
 * Describes Packet for reflection with Id as its one property, read through a getter.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/Packet.h"

namespace vornel::fw {

const TypeInfo* Packet::Type() const { return TypeRegistry::Instance().Find<Packet>(); }

void ReflectPacket() { TypeBuilder<Packet>("Packet").Property("Id", &Packet::Id); }

}  // namespace vornel::fw
