/*
 * Registers the network reachability enum and the Device class for reflection. The properties are
 * bound to the getters alone, so the overriding setters are not exposed here.
 */
#include "platform/engine/Device.h"
#include "platform/engine/ReflectionHelpers.h"

namespace vornel {

void ReflectDevice() {
    // The numbers repeat the enumerator values of Device.h by hand, so a change there has to be
    // made here too.
    ReflectEnum<NetworkReachability>("NetworkReachability", {{"NotReachable", 0},
                                                             {"ReachableViaCarrierDataNetwork", 1},
                                                             {"ReachableViaLocalAreaNetwork", 2}});
    reflection::StaticClass<Device>("Device")
        .StaticProperty("reachability", &Device::Reachability)
        .StaticProperty("uniqueIdentifier", &Device::UniqueIdentifier)
        .StaticProperty("systemMemorySize", &Device::SystemMemorySize)
        .StaticProperty("graphicsMemorySize", &Device::GraphicsMemorySize)
        .StaticProperty("processorFrequency", &Device::ProcessorFrequency)
        .StaticProperty("deviceModel", &Device::DeviceModel)
        .StaticProperty("operatingSystem", &Device::OperatingSystem);
}

}  // namespace vornel
