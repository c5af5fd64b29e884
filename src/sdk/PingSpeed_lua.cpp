/*
 * Registers PingSpeed for Lua and gives its type entry from the registry. Timing values, results
 * and the ping in flight are fields, while the address is a property.
 */
#include "platform/core/TypeBuilder.h"
#include "src/sdk/PingSpeed.h"

namespace vornel::game {

const TypeInfo* PingSpeed::Type() const { return TypeRegistry::Instance().Find<PingSpeed>(); }

void ReflectPingSpeed() {
    using P = PingSpeed;
    // Assigning ip runs SetIp, so a script that sets a non-empty address also starts a ping at
    // once.
    TypeBuilder<P>("PingSpeed")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("m_LastOperationElapse", &P::m_LastOperationElapse)
        .Field("m_PingInterval", &P::m_PingInterval)
        .Field("Time", &P::Time)
        .Field("MaxTime", &P::MaxTime)
        .Field("MinTime", &P::MinTime)
        .Field("AverageTime", &P::AverageTime)
        .Field("allTime", &P::allTime)
        .Field("count", &P::count)
        .Property("ip", &P::ip, &P::SetIp)
        .Field("ping", &P::ping, false);
}

}  // namespace vornel::game
