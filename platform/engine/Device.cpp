/*
 * Answers questions about the machine from a DeviceState that is filled on demand. A getter
 * fetches the state through Current(), fills an empty optional from a system file or uname, and
 * returns the stored value, so later calls do not read again. The setters write the same fields,
 * so a value set first keeps the system from being asked. Reachability and graphics memory are
 * plain stored values with no reader. The state belongs to the running engine, so a new engine
 * starts with unread facts.
 */
#include "platform/engine/Device.h"

#include <sys/utsname.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace vornel {
namespace {

constexpr const char* kIdentifierFile = "device-id";
constexpr std::int32_t kDefaultFrequency = 2000;

// Text made only of blanks gives an empty string, so a blank machine-id file counts as having no
// id.
std::string Trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Pads with zeros to 16 digits, so 255 becomes 00000000000000ff and two results joined have the 32
// digits IsIdentifier demands. The buffer holds the digits and the terminator.
std::string Hex(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// 64-bit FNV-1a with the start value as a parameter. Reading the text as unsigned char keeps bytes
// above 127 from being sign-extended into the hash, and the unsigned multiplication wraps around
// by definition.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool IsIdentifier(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A stored id is reused only if it passes IsIdentifier after trimming; a missing or damaged file
// is replaced by a fresh random id.
std::string GeneratedIdentifier() {
    std::string file = FileUtil::Join(Application::PersistentDataPath(), kIdentifierFile);
    if (auto text = FileUtil::ReadAllText(file)) {
        std::string id = Trim(*text);
        if (IsIdentifier(id)) return id;
    }
    std::random_device random;
    std::uint64_t high = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::uint64_t low = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::string id = Hex(high) + Hex(low);
    std::string error;
    // A failed write is only a warning: the id still serves this DeviceState, but a later run
    // would generate a different one.
    if (!FileUtil::WriteAllText(file, id, &error)) EngineLog::LogWarning("device id not stored: " + error);
    return id;
}

// The file holds kilohertz, so 3400000 gives 3400. Text that is not a number, or too large a one,
// makes stoll throw and ends as no value.
std::optional<std::int32_t> SysfsMegahertz() {
    auto text = FileUtil::ReadAllText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!text) return std::nullopt;
    try {
        long long khz = std::stoll(Trim(*text));
        if (khz > 0) return static_cast<std::int32_t>(khz / 1000);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

// The fallback state lives as long as the process and is separate from an engine's, so values set
// while no engine runs are not seen once one exists.
DeviceState& Device::Current() {
    if (Engine* e = Engine::Current()) return e->Device();
    static DeviceState idle;
    return idle;
}

NetworkReachability Device::Reachability() { return Current().reachability; }
void Device::SetReachability(NetworkReachability reachability) { Current().reachability = reachability; }

std::string Device::UniqueIdentifier() {
    DeviceState& s = Current();
    if (!s.uniqueIdentifier) {
        auto machineId = FileUtil::ReadAllText("/etc/machine-id");
        std::string id = machineId ? Trim(*machineId) : std::string();
        s.uniqueIdentifier = id.empty() ? GeneratedIdentifier() : IdentifierFromMachineId(id);
    }
    return *s.uniqueIdentifier;
}

void Device::SetUniqueIdentifier(const std::string& id) { Current().uniqueIdentifier = id; }

std::int32_t Device::SystemMemorySize() {
    DeviceState& s = Current();
    if (!s.systemMemorySize) {
        auto text = FileUtil::ReadAllText("/proc/meminfo");
        // An unreadable size is stored as 0, which also fills the optional, so the failed reading
        // is not repeated.
        s.systemMemorySize = (text ? ReadMemInfoMegabytes(*text) : std::nullopt).value_or(0);
    }
    return *s.systemMemorySize;
}

void Device::SetSystemMemorySize(std::int32_t mb) { Current().systemMemorySize = mb; }
std::int32_t Device::GraphicsMemorySize() { return Current().graphicsMemorySize; }
void Device::SetGraphicsMemorySize(std::int32_t mb) { Current().graphicsMemorySize = mb; }

std::int32_t Device::ProcessorFrequency() {
    DeviceState& s = Current();
    if (!s.processorFrequency) {
        auto cpuinfo = FileUtil::ReadAllText("/proc/cpuinfo");
        auto fromInfo = cpuinfo ? ReadCpuInfoMegahertz(*cpuinfo) : std::nullopt;
        auto fromSysfs = SysfsMegahertz();
        // A source without a reading counts as 0 and so loses to the other; the default applies
        // only when both fail.
        std::int32_t best = std::max(fromInfo.value_or(0), fromSysfs.value_or(0));
        s.processorFrequency = best > 0 ? best : kDefaultFrequency;
    }
    return *s.processorFrequency;
}

void Device::SetProcessorFrequency(std::int32_t mhz) { Current().processorFrequency = mhz; }

std::string Device::DeviceModel() {
    DeviceState& s = Current();
    if (!s.deviceModel) {
        utsname u{};
        s.deviceModel = uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
    }
    return *s.deviceModel;
}

void Device::SetDeviceModel(const std::string& model) { Current().deviceModel = model; }

std::string Device::OperatingSystem() {
    DeviceState& s = Current();
    if (!s.operatingSystem) {
        utsname u{};
        s.operatingSystem = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("unknown");
    }
    return *s.operatingSystem;
}

void Device::SetOperatingSystem(const std::string& text) { Current().operatingSystem = text; }

// The first MemTotal line decides. "MemTotal: 16384000 kB" gives 16000, with 9 being the length of
// the label; a missing unit is accepted, but one other than kB gives no value.
std::optional<std::int32_t> Device::ReadMemInfoMegabytes(const std::string& meminfoText) {
    std::istringstream in(meminfoText);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kb = 0;
        std::string unit;
        if (!(fields >> kb) || kb <= 0) return std::nullopt;
        fields >> unit;
        if (!unit.empty() && unit != "kB") return std::nullopt;
        return static_cast<std::int32_t>(kb / 1024);
    }
    return std::nullopt;
}

// Takes the highest value over the processors listed and rounds it, so 1200.0 and 2399.998 give
// 2400. A line without a colon or a readable number is skipped.
std::optional<std::int32_t> Device::ReadCpuInfoMegahertz(const std::string& cpuinfoText) {
    std::istringstream in(cpuinfoText);
    std::string line;
    double best = 0;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        try {
            best = std::max(best, std::stod(line.substr(colon + 1)));
        } catch (const std::exception&) {
        }
    }
    if (best <= 0) return std::nullopt;
    return static_cast<std::int32_t>(std::lround(best));
}

std::string Device::IdentifierFromMachineId(const std::string& machineId) {
    // Derived rather than the raw machine id, which is not meant to be handed out.
    std::string text = "vornel-device:" + machineId;
    // Hashing the same text from two start values gives two 64-bit halves, 32 digits in all.
    // Changing the prefix or either start value would change the identifier of every machine that
    // has a machine id.
    return Hex(Fnv1a(text, 0xcbf29ce484222325ull)) + Hex(Fnv1a(text, 0x84222325cbf29ce4ull));
}

}  // namespace vornel
