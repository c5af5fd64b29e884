#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vornel {

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

// Facts about the machine; each read once from the system and overridable (tests).
struct DeviceState {
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<std::string> uniqueIdentifier;
    std::optional<std::int32_t> systemMemorySize;
    std::int32_t graphicsMemorySize = 2048;
    std::optional<std::int32_t> processorFrequency;
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
};

class Device {
public:
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);

    // Stable for the machine: derived from /etc/machine-id when present, else generated once and kept in the
    // persistent data folder ("device-id"). 32 lower-case hex digits.
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifier(const std::string& id);
    // MB, from /proc/meminfo (0 when unreadable).
    static std::int32_t SystemMemorySize();
    static void SetSystemMemorySize(std::int32_t mb);
    // MB; headless, a set value (default 2048).
    static std::int32_t GraphicsMemorySize();
    static void SetGraphicsMemorySize(std::int32_t mb);
    // MHz: the highest of sysfs' maximum frequency and /proc/cpuinfo, else 2000.
    static std::int32_t ProcessorFrequency();
    static void SetProcessorFrequency(std::int32_t mhz);
    static std::string DeviceModel();
    static void SetDeviceModel(const std::string& model);
    static std::string OperatingSystem();
    static void SetOperatingSystem(const std::string& text);

    // The running engine's device facts, or process-wide ones when none runs.
    static DeviceState& Current();

    // The system readers behind the defaults, with their sources as parameters (tests).
    static std::optional<std::int32_t> ReadMemInfoMegabytes(const std::string& meminfoText);
    static std::optional<std::int32_t> ReadCpuInfoMegahertz(const std::string& cpuinfoText);
    static std::string IdentifierFromMachineId(const std::string& machineId);
};

}  // namespace vornel
