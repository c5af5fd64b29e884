#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/app/boot/ProcedureBase.h"
#include "src/hotupdate/update/LoadingDialog.h"

namespace vornel::game {

class ResourceVersionInfo;

// The hot-update path's version check. It asks the version service for the current answer (RequestServerInfos),
// lets the user decide about answers on the whitelist (text 2005) and about newer application packages, and
// changes to ProcedureInstall in the first frame after the check has passed (IsCompelte).
//
// Decisions on an answer (CheckVersionInfo): the version line is set and shown; no appUpdateUrl passes; an
// appUpdateUrl without "|" is a mandatory package at that address (text 1002); "V|U" offers U when the
// application's version is lower than V: mandatory with forceUpdateApp (1002), else optional (1001), where No
// is remembered in the setting "SkipForceUpdateApp" for 24 hours and that version only. Opening a package
// address reports "GAME_CLIENT_UPDATE_WHOLE_PACKAGE", hands the address to the platform and quits. A newer V
// with an empty U has nowhere to send the user: mandatory, the notice quits without opening anything; optional,
// the check passes. Without a network (1000), after a failed request (1003) and for a V that is not a version
// (1003) the request runs again on OK.
class ProcedureRequestVersionInfo : public ProcedureBase {
public:
    static constexpr const char* kSkipSetting = "SkipForceUpdateApp";
    // A declined optional version is not offered again for this long: 24 hours in ticks.
    static constexpr std::int64_t kSkipTicks = 864000000000;
    static constexpr std::int32_t kNoNetworkText = 1000;
    static constexpr std::int32_t kOptionalUpdateText = 1001;
    static constexpr std::int32_t kForcedUpdateText = 1002;
    static constexpr std::int32_t kRequestFailedText = 1003;
    static constexpr std::int32_t kRequestingText = 1004;
    static constexpr std::int32_t kWhiteListText = 2005;

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutdown) override;

    // The request step; runs again after every notice.
    void RequestServerInfos();
    // The decision step for an accepted answer.
    void CheckVersionInfo(std::shared_ptr<ResourceVersionInfo> resourceInfo);

    // Set when the check has passed.
    bool IsCompelte = false;

    // A dotted version: two to four non-negative 32-bit whole numbers ("1.0.5"); nullopt for anything else.
    static std::optional<std::vector<std::int32_t>> ParseVersion(const std::string& text);
    // Negative, zero or positive as a is lower than, equal to or higher than b, component by component; an
    // absent component is lower than any present one (1.2 < 1.2.0).
    static int CompareVersions(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b);
    // The components in decimal without leading zeros, joined by ".".
    static std::string CanonicalVersion(const std::vector<std::int32_t>& version);
    // Reports "GAME_CLIENT_UPDATE_WHOLE_PACKAGE", hands the address to the platform (browser or store) and quits.
    static void OpenPackage(const std::string& address);

private:
    void OnAnswer(const std::shared_ptr<ResourceVersionInfo>& info);
    void OnRequestFailed(const std::string& message);
    // Shows the notice and runs the request step again on OK.
    void RetryAfter(std::int32_t text);
    // The mandatory-package notice (text 1002); its OK opens the address, or quits when there is none.
    void AnnounceMandatory(const std::string& address);
    // Whether "SkipForceUpdateApp" declines `version` (canonical) still; removes a value without "|".
    bool Skipped(const std::string& version);
    void OfferOptional(const std::string& version, const std::string& address);
    // A function that runs fn on this procedure while it is current.
    template <class F>
    auto WhileCurrent(F fn);

    LoadingDialog dialog_;
};

}  // namespace vornel::game
