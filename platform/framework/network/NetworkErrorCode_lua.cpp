/*
 * Registers the network error codes by name, each with its number taken from the enum itself, so
 * renumbering there carries over here.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/network/NetworkErrorCode.h"

namespace vornel::fw {

void ReflectNetworkErrorCode() {
    using C = NetworkErrorCode;
    // A scoped enum does not convert to an integer implicitly, hence the cast; SendQueueFull, for
    // example, becomes 5.
    auto v = [](C c) { return static_cast<std::int64_t>(c); };
    // The list is written by hand, so a new code needs its own entry here to be registered.
    ReflectEnum<C>("NetworkErrorCode", {
                                           {"AddressError", v(C::AddressError)},
                                           {"ConnectError", v(C::ConnectError)},
                                           {"ConnectTimeout", v(C::ConnectTimeout)},
                                           {"NotConnected", v(C::NotConnected)},
                                           {"SerializeError", v(C::SerializeError)},
                                           {"SendQueueFull", v(C::SendQueueFull)},
                                           {"SendError", v(C::SendError)},
                                           {"ReceiveError", v(C::ReceiveError)},
                                           {"DeserializePacketHeaderError", v(C::DeserializePacketHeaderError)},
                                           {"DeserializePacketError", v(C::DeserializePacketError)},
                                       });
}

}  // namespace vornel::fw
