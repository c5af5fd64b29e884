/*
 * Registers the ping type so that scripts can start a probe and poll its result. The static
 * settings are registered by address, so they refer to the variables the constructor reads.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Ping.h"

namespace vornel {

const TypeInfo* Ping::Type() const { return TypeRegistry::Instance().Find<Ping>(); }

void ReflectPing() {
    TypeBuilder<Ping>("Ping")
        .Constructor<std::string>()
        .Property("isDone", &Ping::isDone)
        .Property("time", &Ping::time)
        .Property("ip", &Ping::ip)
        .Method("DestroyPing", &Ping::DestroyPing)
        .StaticField("FallbackPort", &Ping::FallbackPort)
        .StaticField("PreferIcmp", &Ping::PreferIcmp);
}

}  // namespace vornel
