/*
 * Registers the framework's types and then the network ones, once per process, by calling each
 * class's reflect function in turn.
 */
#include "platform/framework/network/NetworkTypes.h"

#include "platform/framework/FrameworkTypes.h"

namespace vornel::fw {

// Declared here by hand instead of through headers, so a new network type needs both a declaration
// and a call below.
void ReflectLuaEventSubscriptions();
void ReflectNetworkErrorCode();
void ReflectPacketStream();
void ReflectPacket();
void ReflectPacketHeaderBase();
void ReflectPacketHandler();
void ReflectNetworkChannel();
void ReflectPacketHelper();
void ReflectNetworkComponent();
void ReflectNetworkConnectedEventArgs();
void ReflectNetworkClosedEventArgs();
void ReflectNetworkMissHeartBeatEventArgs();
void ReflectNetworkErrorEventArgs();
void ReflectNetworkCustomErrorEventArgs();

void RegisterNetworkTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work begins, so a nested call made during registration returns at once
    // instead of registering twice.
    registered = true;
    RegisterFrameworkTypes();
    ReflectLuaEventSubscriptions();
    ReflectNetworkErrorCode();
    ReflectPacketStream();
    ReflectPacket();
    ReflectPacketHeaderBase();
    ReflectPacketHandler();
    ReflectNetworkChannel();
    ReflectPacketHelper();
    ReflectNetworkComponent();
    ReflectNetworkConnectedEventArgs();
    ReflectNetworkClosedEventArgs();
    ReflectNetworkMissHeartBeatEventArgs();
    ReflectNetworkErrorEventArgs();
    ReflectNetworkCustomErrorEventArgs();
}

}  // namespace vornel::fw
