#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornel::game {

class ResourceVersionInfo;

// What the hot-update steps share: the version line, progress percentages, the download settings and the clock
// of the skip setting.
class HotUpdateUtility {
public:
    // Sets ClientApp.Version to the application's version + "." + GenericVersion + "." + patchNo and shows it
    // after "ver." on the loading screen.
    static void ShowVersion(const ResourceVersionInfo& info);

    // part / whole x 100 in double precision, rounded to a whole number (halves to even); 0 when whole is not
    // positive.
    static std::int32_t Percent(std::int64_t part, std::int64_t whole);

    // Hands the downloadRetries and downloadAgents settings to the download manager (Retries, TotalAgentCount)
    // and the resource manager (UpdateRetryCount, UpdateDownloadAgentCount); a missing manager is skipped.
    static void ApplyDownloadSettings();

    // Whether the device reaches the network through a mobile carrier.
    static bool OnCarrierNetwork();

    // The local clock time in ticks: 100-nanosecond units since the first day of year 1, local time.
    static std::int64_t LocalTicks();

    // The pieces of text between the separators (an empty text is one empty piece).
    static std::vector<std::string> Split(const std::string& text, char separator);
};

}  // namespace vornel::game
