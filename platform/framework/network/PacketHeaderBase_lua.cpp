/*
 * Describes PacketHeaderBase for reflection with BodyLength as its one property, and looks up the
 * type's registry entry for Type().
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/PacketHeaderBase.h"

namespace vornel::fw {

const TypeInfo* PacketHeaderBase::Type() const { return TypeRegistry::Instance().Find<PacketHeaderBase>(); }

void ReflectPacketHeaderBase() {
    TypeBuilder<PacketHeaderBase>("PacketHeaderBase").Property("BodyLength", &PacketHeaderBase::BodyLength);
}

}  // namespace vornel::fw
