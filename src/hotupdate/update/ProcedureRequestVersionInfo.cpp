/*
 * Asks the server for the version record and decides whether the player needs a new application
 * package before the content update goes on. RequestServerInfos leads to OnAnswer or
 * OnRequestFailed, and a failure shows a box whose OK requests again. CheckVersionInfo judges the
 * record: it raises IsCompelte, announces a mandatory package or offers an optional one. OnUpdate
 * moves on to ProcedureInstall once the flag is up, so a mandatory package, which never raises it,
 * holds the player here.
 */
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"

#include <charconv>

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/update/HotUpdateUtility.h"
#include "src/hotupdate/update/ProcedureInstall.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/lua/Lang.h"
#include "src/sdk/SDKComponent.h"

namespace vornel::game {

namespace {

constexpr const char* kConnectEvent = "GAME_CLIENT_UPDATE_CONNECT_ADDRESS";
constexpr const char* kJsonErrorEvent = "GAME_CLIENT_UPDATE_ADDRESS_JSON_ERROR";
constexpr const char* kWholePackageEvent = "GAME_CLIENT_UPDATE_WHOLE_PACKAGE";

// Accepts a whole number only when it uses up the entire text, so "12a", an empty text and a value
// beyond 64 bits all give no result.
std::optional<std::int64_t> ParseTicks(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// Ties a callback to the step: it does nothing once the procedure is gone or no longer current.
// The deduced return type requires this definition to come before its uses.
template <class F>
auto ProcedureRequestVersionInfo::WhileCurrent(F fn) {
    std::weak_ptr<ProcedureRequestVersionInfo> self = SharedAs<ProcedureRequestVersionInfo>();
    return [self, fn](auto&&... args) {
        if (auto me = self.lock(); me && me->IsCurrent()) fn(*me, std::forward<decltype(args)>(args)...);
    };
}

void ProcedureRequestVersionInfo::OnEnter() {
    ProcedureBase::OnEnter();
    // A flag left from an earlier visit would send the first OnUpdate straight to the next
    // procedure.
    IsCompelte = false;
    dialog_.Clear();
    RequestServerInfos();
}

void ProcedureRequestVersionInfo::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    dialog_.Poll();
    if (IsCompelte) ChangeState<ProcedureInstall>();
}

void ProcedureRequestVersionInfo::OnLeave(bool isShutdown) {
    dialog_.Clear();
    ProcedureBase::OnLeave(isShutdown);
}

void ProcedureRequestVersionInfo::RetryAfter(std::int32_t text) {
    auto again = WhileCurrent([](ProcedureRequestVersionInfo& me) { me.RequestServerInfos(); });
    dialog_.Open("text " + std::to_string(text),
                 [text, again](LoadingUILogic& loading) { loading.OKBox(Lang::GetLang(text), again); });
}

void ProcedureRequestVersionInfo::RequestServerInfos() {
    // Without a network no request is made; the box's OK comes back here and tests again.
    if (Device::Reachability() == NetworkReachability::NotReachable) {
        RetryAfter(kNoNetworkText);
        return;
    }
    auto loading = LoadingUILogic::Instance();
    // The wait display is taken down again in OnAnswer or OnRequestFailed, whichever the request
    // ends in.
    if (loading) loading->ShowWait(true);
    SDKComponent::Track(kConnectEvent);
    ResourceExtension::RequestVersion(
        ClientApp::Resource.Lock(),
        WhileCurrent([](ProcedureRequestVersionInfo& me, std::shared_ptr<ResourceVersionInfo> info,
                        std::shared_ptr<ResourceVersionInfo>) { me.OnAnswer(info); }),
        WhileCurrent([](ProcedureRequestVersionInfo& me, const std::string& message) { me.OnRequestFailed(message); }));
    if (loading) loading->SetProgress(Lang::GetLang(kRequestingText), 0, 1, 0);
}

void ProcedureRequestVersionInfo::OnRequestFailed(const std::string& message) {
    if (auto loading = LoadingUILogic::Instance()) loading->ShowWait(false);
    fw::FrameworkLog::Warning("The version request failed: " + message);
    RetryAfter(kRequestFailedText);
}

void ProcedureRequestVersionInfo::OnAnswer(const std::shared_ptr<ResourceVersionInfo>& info) {
    if (auto loading = LoadingUILogic::Instance()) loading->ShowWait(false);
    if (!info) {
        OnRequestFailed("the answer holds no record");
        return;
    }
    if (info->whiteList != 0) {
        CheckVersionInfo(info);
        return;
    }
    // The lambda holds the record by shared pointer, so it is still there when the player answers.
    // Yes goes on with this record; No turns the white list off and drops the record for a fresh
    // request.
    auto answer = WhileCurrent([info](ProcedureRequestVersionInfo& me, bool yes) {
        if (yes) {
            me.CheckVersionInfo(info);
            return;
        }
        ResourceExtension::SetIsUsedWhiteList(ClientApp::Resource.Lock(), false);
        me.RequestServerInfos();
    });
    dialog_.Open("text 2005", [answer](LoadingUILogic& loading) { loading.YesNOBox(Lang::GetLang(kWhiteListText), answer); });
}

// Reads appUpdateUrl in three forms: empty means no application update, a text without "|" is the
// address of a mandatory package, and "1.4.0|address" offers a version to compare with the
// application's own. The pointer is taken by value, which keeps the record alive while info refers
// to it.
void ProcedureRequestVersionInfo::CheckVersionInfo(std::shared_ptr<ResourceVersionInfo> resourceInfo) {
    if (!resourceInfo) {
        OnRequestFailed("no version answer to check");
        return;
    }
    const ResourceVersionInfo& info = *resourceInfo;
    HotUpdateUtility::ShowVersion(info);
    if (info.appUpdateUrl.empty()) {
        IsCompelte = true;
        return;
    }
    const std::vector<std::string> pieces = HotUpdateUtility::Split(info.appUpdateUrl, '|');
    if (pieces.size() == 1) {
        AnnounceMandatory(info.appUpdateUrl);
        return;
    }
    const auto offered = ParseVersion(pieces[0]);
    if (!offered) {
        fw::FrameworkLog::Error("The version answer's appUpdateUrl does not start with a version: \"" + pieces[0] +
                                "\"");
        SDKComponent::Track(kJsonErrorEvent);
        RetryAfter(kRequestFailedText);
        return;
    }
    const auto own = ParseVersion(Application::Version());
    if (!own) {
        // Nothing to compare with: the offer cannot be judged, and the content answer still holds.
        fw::FrameworkLog::Error("The application's version \"" + Application::Version() +
                                "\" is not a dotted version; the offered package " + pieces[0] + " is not compared.");
        IsCompelte = true;
        return;
    }
    // An application as new as the offer, or newer, goes straight on. Parts compare as numbers, so
    // 1.10.0 is newer than 1.9.0.
    if (CompareVersions(*own, *offered) >= 0) {
        IsCompelte = true;
        return;
    }
    // Rebuilt from the numbers, so "1.02.0" and "1.2.0" give the same text and match the same skip
    // record.
    const std::string version = CanonicalVersion(*offered);
    const std::string& address = pieces[1];
    // Without an address an optional offer is dropped, while a mandatory one is still announced
    // and its OK quits the application.
    if (address.empty()) {
        if (info.forceUpdateApp != 0) {
            fw::FrameworkLog::Error("Version " + version + " is mandatory, but the version answer gives no address.");
            AnnounceMandatory("");
        } else {
            fw::FrameworkLog::Warning("Version " + version + " is offered without an address; not asking.");
            IsCompelte = true;
        }
        return;
    }
    // Tested before Skipped, so an earlier No to a version cannot hold it back once it has become
    // mandatory.
    if (info.forceUpdateApp != 0) {
        AnnounceMandatory(address);
        return;
    }
    if (Skipped(version)) {
        IsCompelte = true;
        return;
    }
    OfferOptional(version, address);
}

void ProcedureRequestVersionInfo::AnnounceMandatory(const std::string& address) {
    auto open = WhileCurrent([address](ProcedureRequestVersionInfo&) {
        if (address.empty()) {
            fw::FrameworkLog::Error("No address to open for the mandatory application package; quitting.");
            ClientApp::Quit();
            return;
        }
        OpenPackage(address);
    });
    dialog_.Open("text 1002", [open](LoadingUILogic& loading) { loading.OKBox(Lang::GetLang(kForcedUpdateText), open); });
}

bool ProcedureRequestVersionInfo::Skipped(const std::string& version) {
    auto setting = ClientApp::Setting.Lock();
    if (!setting || !setting->HasSetting(kSkipSetting)) return false;
    const std::string value = setting->GetString(kSkipSetting);
    if (value.empty()) return false;
    const std::vector<std::string> pieces = HotUpdateUtility::Split(value, '|');
    // The record is written as version, "|", ticks. One without a separator cannot be used and is
    // removed, so the player is asked again.
    if (pieces.size() < 2) {
        setting->RemoveSetting(kSkipSetting);
        setting->Save();
        return false;
    }
    const auto declined = ParseTicks(pieces[1]);
    // The No counts only for the same version and for less than kSkipTicks since it was given; a
    // newer offer or an older answer brings the question back.
    return pieces[0] == version && declined && HotUpdateUtility::LocalTicks() - *declined < kSkipTicks;
}

void ProcedureRequestVersionInfo::OfferOptional(const std::string& version, const std::string& address) {
    auto answer = WhileCurrent([version, address](ProcedureRequestVersionInfo& me, bool yes) {
        if (yes) {
            OpenPackage(address);
            return;
        }
        if (auto setting = ClientApp::Setting.Lock()) {
            // Saved before the step completes, so the next start finds the answer.
            setting->SetString(kSkipSetting, version + "|" + std::to_string(HotUpdateUtility::LocalTicks()));
            setting->Save();
        }
        me.IsCompelte = true;
    });
    dialog_.Open("text 1001", [answer](LoadingUILogic& loading) {
        loading.YesNOBox(Lang::GetLang(kOptionalUpdateText), answer);
    });
}

void ProcedureRequestVersionInfo::OpenPackage(const std::string& address) {
    SDKComponent::Track(kWholePackageEvent);
    fw::FrameworkLog::Info("Opening the application package: " + address);
    // The address is opened first, because the application quits right after.
    Application::OpenURL(address);
    ClientApp::Quit();
}

std::optional<std::vector<std::int32_t>> ProcedureRequestVersionInfo::ParseVersion(const std::string& text) {
    const std::vector<std::string> pieces = HotUpdateUtility::Split(text, '.');
    if (pieces.size() < 2 || pieces.size() > 4) return std::nullopt;
    std::vector<std::int32_t> version;
    for (const std::string& piece : pieces) {
        if (piece.empty()) return std::nullopt;
        for (char c : piece)
            if (c < '0' || c > '9') return std::nullopt;
        std::int32_t value = 0;
        const char* end = piece.data() + piece.size();
        auto [ptr, ec] = std::from_chars(piece.data(), end, value);
        if (ec != std::errc() || ptr != end) return std::nullopt;
        version.push_back(value);
    }
    return version;
}

// The first differing part decides. If one version runs out first it is the smaller, so 1.2 comes
// before 1.2.0.
int ProcedureRequestVersionInfo::CompareVersions(const std::vector<std::int32_t>& a,
                                                 const std::vector<std::int32_t>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        if (i >= a.size()) return -1;
        if (i >= b.size()) return 1;
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

std::string ProcedureRequestVersionInfo::CanonicalVersion(const std::vector<std::int32_t>& version) {
    std::string text;
    for (std::size_t i = 0; i < version.size(); ++i) text += (i ? "." : "") + std::to_string(version[i]);
    return text;
}

}  // namespace vornel::game
