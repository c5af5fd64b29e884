/*
 * Runs the reflection functions of the channel's classes once per process, after the registrations
 * of the modules they build on.
 */
#include "src/net/NetTypes.h"

#include "platform/framework/network/NetworkTypes.h"
#include "src/hotupdate/version/VersionTypes.h"
#include "src/lua/LuaTypes.h"

namespace vornel::game {

void ReflectPacketHeader();
void ReflectJsonPacket();
void ReflectBytesPacket();
void ReflectJsonPacketHandler();
void ReflectNetworkChannelHelper();
void ReflectNetworkChannelExtension();

void RegisterNetTypes() {
    // The flag is set before the calls below, so a nested call returns at once instead of
    // recursing.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterLuaTypes();
    RegisterVersionTypes();
    fw::RegisterNetworkTypes();
    ReflectPacketHeader();
    ReflectJsonPacket();
    ReflectBytesPacket();
    ReflectJsonPacketHandler();
    ReflectNetworkChannelHelper();
    ReflectNetworkChannelExtension();
}

}  // namespace vornel::game
