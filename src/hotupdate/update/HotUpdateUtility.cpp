/*
 * Helpers for the update steps that share no state of their own: they work on their arguments, the
 * clock, or the components and version text held by ClientApp. ShowVersion and
 * ApplyDownloadSettings change those; the others only compute or query a value.
 */
#include "src/hotupdate/update/HotUpdateUtility.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"

namespace vornel::game {

namespace {

// Ticks from the first day of year 1 to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621355968000000000;
// A tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10000000;

}  // namespace

void HotUpdateUtility::ShowVersion(const ResourceVersionInfo& info) {
    ClientApp::Version = Application::Version() + "." + ClientApp::GenericVersion + "." + std::to_string(info.patchNo);
    if (auto loading = LoadingUILogic::Instance()) loading->SetVer("ver." + *ClientApp::Version);
}

// Gives 0 for an empty whole, so nothing is divided by zero. The division is done in double, so
// large byte counts can't overflow. In the default rounding mode halves go to the even number: 1
// of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. A part larger than the whole gives more
// than 100.
std::int32_t HotUpdateUtility::Percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return 0;
    const double percent = static_cast<double>(part) / static_cast<double>(whole) * 100.0;
    return static_cast<std::int32_t>(std::nearbyint(percent));
}

void HotUpdateUtility::ApplyDownloadSettings() {
    const RuntimeConfig& config = RuntimeConfig::Current();
    const std::int32_t retries = config.GetInt(RuntimeConfig::DownloadRetries);
    const std::int32_t agents = config.GetInt(RuntimeConfig::DownloadAgents);
    // One handler covers both components: the first setter that throws ends the sequence, and
    // those after it are not called.
    try {
        if (auto download = ClientApp::Download.Lock()) {
            download->SetRetries(retries);
            download->SetTotalAgentCount(agents);
        }
        if (auto resource = ClientApp::Resource.Lock()) {
            resource->SetUpdateRetryCount(retries);
            resource->SetUpdateDownloadAgentCount(agents);
        }
    } catch (const fw::FrameworkException& e) {
        fw::FrameworkLog::Error(std::string("The download settings cannot be applied: ") + e.what());
    }
}

bool HotUpdateUtility::OnCarrierNetwork() {
    return Device::Reachability() == NetworkReachability::ReachableViaCarrierDataNetwork;
}

// Local time as ticks since year 1. The clock gives UTC, so the zone's offset in seconds, daylight
// saving included, is added as ticks: one hour east of UTC adds 3600 * 10000000 = 36000000000.
std::int64_t HotUpdateUtility::LocalTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    return kEpochTicks + sinceEpoch / 100 + static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

// Keeps empty pieces, so positions stay meaningful: "a,,b" gives "a", "" and "b", and "a," gives
// "a" and "". An empty text gives one empty piece, so the result has at least one element.
std::vector<std::string> HotUpdateUtility::Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace vornel::game
