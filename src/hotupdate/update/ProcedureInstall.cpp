/*
 * Drives the install package step as a chain of callbacks. OnEnter subscribes to the events and
 * requests the description; OnInstallInfo stores the package's name, length and MD5 and calls
 * CheckInstallPackage. That method hashes a file that is present or downloads a missing one, and a
 * finished download comes back to it, so a downloaded file is hashed as well. A matching hash
 * leads to StartUnZIP. Each way out calls Complete, which only raises a flag; OnUpdate sees it and
 * lets Finish clean up and change the state.
 */
#include "src/hotupdate/update/ProcedureInstall.h"

#include <algorithm>
#include <charconv>

#include "platform/core/FileUtil.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/download/DownloadCheck.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"
#include "platform/framework/download/DownloadStartEventArgs.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/webrequest/WebRequestComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/install/FileHashTask.h"
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"
#include "src/hotupdate/install/ZIPFileHelper.h"
#include "src/hotupdate/install/ZipExtractor.h"
#include "src/hotupdate/install/ZipPackage.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/update/HotUpdateUtility.h"
#include "src/hotupdate/update/ProcedureUpdatableMode.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/hotupdate/version/WebRequestEvent.h"
#include "src/lua/Lang.h"
#include "src/sdk/SDKComponent.h"
#include "src/util/MathUtillty.h"

namespace vornel::game {

namespace {

constexpr const char* kMd5Event = "GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5";
constexpr const char* kMd5EndEvent = "GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_END";
constexpr const char* kMd5ErrorEvent = "GAME_CLIENT_UPDATE_CHECK_RESOURCE_MD5_ERROR";
constexpr const char* kBeginDownEvent = "GAME_CLIENT_UPDATE_BEGIN_DOWN";
constexpr const char* kEndDownEvent = "GAME_CLIENT_UPDATE_END_DOWN";
constexpr const char* kErrorDownEvent = "GAME_CLIENT_UPDATE_ERROR_DOWN";
constexpr const char* kBeginUnzipEvent = "GAME_CLIENT_UPDATE_BEGIN_UNZIP";
constexpr const char* kEndUnzipEvent = "GAME_CLIENT_UPDATE_END_UNZIP";
constexpr const char* kErrorUnzipEvent = "GAME_CLIENT_UPDATE_ERROR_UNZIP";

void ShowSpeed(bool show) {
    if (auto loading = LoadingUILogic::Instance()) loading->IsShowSpeed = show;
}

// Cuts blanks and line breaks from both ends, so a description ending in a newline still parses: "
// 120\r\n" becomes "120". Text made only of blanks gives an empty string, because the second loop
// stops where the first one ended.
std::string Trimmed(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool IsMd5Text(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The funnel band of a download percentage: "..._10_Percent" for 10 to 19, ..., "..._90_Percent" from 90; none
// below 10.
std::string BandEvent(std::int32_t percent) {
    if (percent < 10) return {};
    // Integer division drops the last digit, so 47 gives 4 and band 40. The cap at 9 is for 100,
    // where 100 / 10 is 10: a complete download stays in band 90.
    const std::int32_t band = std::min(percent / 10, 9) * 10;
    return std::string(kBeginDownEvent) + "_" + std::to_string(band) + "_Percent";
}

}  // namespace

// Wraps fn for callbacks that may arrive late. The weak pointer does not keep the procedure alive,
// and the IsCurrent test drops a call that comes after the step was left, so fn may use the step's
// state freely. The return type is deduced, so this definition has to stand above its first use.
template <class F>
auto ProcedureInstall::WhileCurrent(F fn) {
    std::weak_ptr<ProcedureInstall> self = SharedAs<ProcedureInstall>();
    return [self, fn](auto&&... args) {
        if (auto me = self.lock(); me && me->IsCurrent()) fn(*me, std::forward<decltype(args)>(args)...);
    };
}

// Defined here rather than in the header, which only forward-declares FileHashTask and
// ZipExtractor; the unique_ptr members need the complete types to destroy them.
ProcedureInstall::ProcedureInstall() = default;
ProcedureInstall::~ProcedureInstall() = default;

// The name ends up both in a local path and in a download address. Refusing separators and the two
// dot names keeps the file directly inside the read-write folder, and "?", "#" and "%" would
// change the meaning of the address. "base_3.zip" passes; "a/b.zip" does not.
bool ProcedureInstall::IsPackageFileName(const std::string& text) {
    if (text.empty() || text == "." || text == "..") return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c > 0x20 && c < 0x7F && c != '/' && c != '\\' && c != '?' && c != '#' && c != '%';
    });
}

void ProcedureInstall::OnInit() {
    ProcedureBase::OnInit();
    IsInstallPackage = RuntimeConfig::Current().GetBool(RuntimeConfig::InstallPackage);
}

void ProcedureInstall::OnEnter() {
    ProcedureBase::OnEnter();
    // Clears what an earlier visit left behind. The completion flag matters most: if it stayed
    // true, the first OnUpdate would finish the step before anything was requested.
    downloadID = -1;
    isDownPackage = false;
    IsInstallCompelte = false;
    hash_.reset();
    dialog_.Clear();
    HotUpdateUtility::ApplyDownloadSettings();
    if (auto events = ClientApp::Event.Lock()) {
        auto subscribe = [&](int id, void (ProcedureInstall::*handler)(const std::shared_ptr<fw::GameEventArgs>&)) {
            // The handlers capture the bare this pointer, so they must not outlive the step. Each
            // id is kept with its handler because OnLeave needs both to unsubscribe.
            handlers_.emplace_back(id, events->Subscribe(id, [this, handler](const std::shared_ptr<Object>&,
                                                                             const std::shared_ptr<fw::GameEventArgs>& e) {
                                       (this->*handler)(e);
                                   }));
        };
        subscribe(fw::DownloadStartEventArgs::EventId(), &ProcedureInstall::OnDownloadStart);
        subscribe(fw::DownloadUpdateEventArgs::EventId(), &ProcedureInstall::OnDownloadUpdate);
        subscribe(fw::DownloadSuccessEventArgs::EventId(), &ProcedureInstall::OnDownloadSuccess);
        subscribe(fw::DownloadFailureEventArgs::EventId(), &ProcedureInstall::OnDownloadFailure);
        subscribe(UnZIPProgressEventArgs::EventId(), &ProcedureInstall::OnUnZIPProgress);
    }
    if (!IsInstallPackage) {
        Complete();
        return;
    }
    auto setting = ClientApp::Setting.Lock();
    // The stored text must equal PackageVersion exactly. A device that stored "2" runs the step
    // again when PackageVersion is "3", so changing that value is what makes devices fetch a new
    // package.
    if (setting && setting->HasSetting(InstallKey) && setting->GetString(InstallKey) == PackageVersion) {
        Complete();
        return;
    }
    auto info = ResourceExtension::GetVersionInfo(ClientApp::Resource.Lock());
    DownloadUrl = info ? info->updateUrlList : std::vector<std::string>{};
    if (DownloadUrl.empty()) {
        fw::FrameworkLog::Warning("The version answer names no resource server; no install package is fetched.");
        Complete();
        return;
    }
    RequetInstallInfo();
}

void ProcedureInstall::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    dialog_.Poll();
    if (hash_ && hash_->IsDone()) {
        // Taken out of hash_ before it is handled, so one result is handled once and a new task
        // started during the handling is not destroyed along with the old one.
        std::unique_ptr<FileHashTask> task = std::move(hash_);
        OnPackageHashed(*task);
    }
    // Tested last, so a completion raised by the dialog poll or the hash result above takes effect
    // in this same update.
    if (IsInstallCompelte) Finish();
}

void ProcedureInstall::OnLeave(bool isShutdown) {
    ShowSpeed(false);
    if (auto events = ClientApp::Event.Lock())
        for (const auto& [id, handler] : handlers_) events->Unsubscribe(id, handler);
    handlers_.clear();
    hash_.reset();
    dialog_.Clear();
    ProcedureBase::OnLeave(isShutdown);
}

void ProcedureInstall::OnDestroy() {
    m_zip.reset();
    hash_.reset();
    ProcedureBase::OnDestroy();
}

// Only sets the flag and leaves the state change to OnUpdate, so that event handlers, web answers
// and OnEnter itself do not switch the procedure from inside their own calls. Calling it twice
// does no harm.
void ProcedureInstall::Complete() { IsInstallCompelte = true; }

void ProcedureInstall::Finish() {
    // The path is empty when the step ended before CheckInstallPackage ever set it, and then there
    // is nothing to delete. A file that cannot be deleted is only logged; the step still ends.
    if (!InstallPackagePath.empty() && FileUtil::IsFile(InstallPackagePath)) {
        std::string error;
        if (!FileUtil::DeleteFile(InstallPackagePath, &error))
            fw::FrameworkLog::Warning("The install package " + InstallPackagePath + " cannot be deleted: " + error);
    }
    if (auto setting = ClientApp::Setting.Lock()) {
        // Written however the step ended, so a package the player skipped is not offered again
        // until PackageVersion changes.
        setting->SetString(InstallKey, PackageVersion);
        setting->Save();
    }
    ChangeState<ProcedureUpdatableMode>();
}

void ProcedureInstall::RequetInstallInfo() {
    // OnEnter has tested this already, but scripts can call this method and set DownloadUrl
    // themselves, and front() below needs at least one entry.
    if (DownloadUrl.empty()) {
        Complete();
        return;
    }
    auto web = ClientApp::WebRequest.Lock();
    if (!web) {
        fw::FrameworkLog::Error("The web-request manager is missing; the install package is skipped.");
        Complete();
        return;
    }
    auto request = std::make_shared<WebRequestEvent>();
    request->OnSuccess =
        WhileCurrent([](ProcedureInstall& me, std::int32_t, const Bytes& bytes) { me.OnInstallInfo(bytes); });
    request->OnFailure = WhileCurrent([](ProcedureInstall& me, std::int32_t, const std::string& error) {
        fw::FrameworkLog::Warning("The install package description cannot be fetched: " + error);
        me.AskAgain(kInfoFailedText, false);
    });
    // The tick count makes the address differ from one request to the next, so a cache keyed by
    // address does not answer with an old description.
    const std::string uri = fw::PatchLayout::Uri(DownloadUrl.front(), InstallPackageInfoName) + "?" +
                            std::to_string(HotUpdateUtility::LocalTicks());
    web->AddWebRequest(uri, Any(std::static_pointer_cast<Object>(request)));
}

void ProcedureInstall::OnInstallInfo(const Bytes& bytes) {
    // A byte order mark left in place would become part of the first piece, and a flag of "0"
    // would no longer compare equal.
    const Bytes clean = AssetUtility::CleanUTF8Bom(bytes);
    const std::vector<std::string> pieces = HotUpdateUtility::Split(std::string(clean.begin(), clean.end()), '#');
    // "1#base.zip#1048576#" followed by the MD5 splits into four pieces and goes on. An empty
    // answer is one piece and counts as no package. Pieces after the fourth are ignored.
    if (pieces.size() < 4 || Trimmed(pieces[0]) == "0") {
        fw::FrameworkLog::Info("The server offers no install package.");
        Complete();
        return;
    }
    const std::string name = Trimmed(pieces[1]);
    const std::string lengthText = Trimmed(pieces[2]);
    const std::string md5 = Trimmed(pieces[3]);
    std::int32_t length = 0;
    const char* end = lengthText.data() + lengthText.size();
    // The number must use up the whole text and fit 32 bits. "12k" stops at the k, so ptr differs
    // from end; "3000000000" is above 2147483647 and sets ec; "-5" parses but fails the length
    // test below.
    auto [ptr, ec] = std::from_chars(lengthText.data(), end, length);
    std::string problem;
    if (!IsPackageFileName(name)) {
        problem = "the package name \"" + name + "\" is not a plain file name";
    } else if (lengthText.empty() || ec != std::errc() || ptr != end || length <= 0) {
        problem = "the package length \"" + lengthText + "\" is not a positive whole number";
    } else if (!IsMd5Text(md5)) {
        problem = "the package MD5 \"" + md5 + "\" is not 32 hexadecimal digits";
    }
    if (!problem.empty()) {
        fw::FrameworkLog::Error("The install package description cannot be used: " + problem + ".");
        AskAgain(kInfoFailedText, false);
        return;
    }
    // Stored only after all three values have passed, so a bad description leaves the fields
    // untouched.
    PackageName = name;
    PackageLen = length;
    PackageMD5 = md5;
    CheckInstallPackage(false);
}

// Called for the first check, after a download and after a Yes in AskAgain. What it does depends
// on the file: if one is there it is hashed before any download, so a package left from an earlier
// run is used when its MD5 fits.
void ProcedureInstall::CheckInstallPackage(bool isDelete) {
    auto resource = ClientApp::Resource.Lock();
    if (!resource || !IsPackageFileName(PackageName)) {
        fw::FrameworkLog::Error(resource ? "No install package name to check." : "The resource manager is missing.");
        Complete();
        return;
    }
    InstallPackagePath = FileUtil::Join(resource->ReadWritePath(), PackageName);
    if (isDelete && FileUtil::IsFile(InstallPackagePath)) FileUtil::DeleteFile(InstallPackagePath);
    if (FileUtil::IsFile(InstallPackagePath)) {
        SDKComponent::Track(kMd5Event);
        // The result is not awaited here; OnUpdate asks the task each frame and passes it to
        // OnPackageHashed when done.
        hash_ = std::make_unique<FileHashTask>(InstallPackagePath);
        return;
    }
    if (DownloadUrl.empty()) {
        Complete();
        return;
    }
    if (!HotUpdateUtility::OnCarrierNetwork()) {
        StartDownload();
        return;
    }
    const std::string size = MathUtillty::GetSizeString(static_cast<float>(PackageLen));
    // On a carrier network the download waits for the player's OK. The size text and the callback
    // are captured by value because the box may open in a later frame, after this method has
    // returned.
    auto start = WhileCurrent([](ProcedureInstall& me) { me.StartDownload(); });
    dialog_.Open("text 2012", [size, start](LoadingUILogic& loading) {
        loading.OKBox(Lang::GetLang(kCarrierNoticeText, size), start);
    });
}

// A file that could not be hashed is treated like one with a wrong MD5. Both lead to the question
// whose Yes deletes the file first; without the deletion the next check would find the same file
// and hash it again.
void ProcedureInstall::OnPackageHashed(const FileHashTask& task) {
    if (task.Succeeded() && FileHashTask::SameHash(task.Hash(), PackageMD5)) {
        SDKComponent::Track(kMd5EndEvent);
        StartUnZIP();
        return;
    }
    SDKComponent::Track(kMd5ErrorEvent);
    fw::FrameworkLog::Warning("The install package " + InstallPackagePath + " fails its check: " +
                              (task.Succeeded() ? "MD5 " + task.Hash() + ", expected " + PackageMD5 : task.Error()));
    AskAgain(kHashFailedText, true);
}

// A Yes/No question after a failed download or check: Yes checks the package again (deleting the file first when
// deleteFirst), No skips the package for good; an OK notice with a retry for the description.
void ProcedureInstall::AskAgain(std::int32_t text, bool deleteFirst) {
    if (text == kInfoFailedText) {
        auto again = WhileCurrent([](ProcedureInstall& me) { me.RequetInstallInfo(); });
        dialog_.Open("text 2013", [again](LoadingUILogic& loading) { loading.OKBox(Lang::GetLang(kInfoFailedText), again); });
        return;
    }
    // Captures deleteFirst by value for the same reason as the box: the answer comes long after
    // this call. No ends the step through Complete, so Finish still runs its cleanup.
    auto answer = WhileCurrent([deleteFirst](ProcedureInstall& me, bool yes) {
        if (yes) {
            me.CheckInstallPackage(deleteFirst);
        } else {
            fw::FrameworkLog::Info("The install package is skipped.");
            me.Complete();
        }
    });
    dialog_.Open("text " + std::to_string(text),
                 [text, answer](LoadingUILogic& loading) { loading.YesNOBox(Lang::GetLang(text), answer); });
}

// Relies on CheckInstallPackage, which sets InstallPackagePath and makes sure DownloadUrl is not
// empty before this is reached.
void ProcedureInstall::StartDownload() {
    auto download = ClientApp::Download.Lock();
    if (!download) {
        fw::FrameworkLog::Error("The download manager is missing; the install package cannot be downloaded.");
        AskAgain(kDownloadFailedText, false);
        return;
    }
    isDownPackage = true;
    // The download is given only the expected length to check; the MD5 is compared afterwards, in
    // OnPackageHashed.
    const fw::DownloadCheck check(PackageLen);
    // The returned id is what the four download handlers compare with SerialId to recognise this
    // download.
    downloadID = download->AddDownload(InstallPackagePath, fw::PatchLayout::Uri(DownloadUrl.front(), PackageName), check);
}

void ProcedureInstall::ShowDownloadProgress(std::int64_t currentLength) {
    auto loading = LoadingUILogic::Instance();
    if (!loading) return;
    const std::string title = Lang::GetLang(kDownloadingText) +
                              MathUtillty::GetSizeString(static_cast<float>(currentLength)) + "/" +
                              MathUtillty::GetSizeString(static_cast<float>(PackageLen));
    loading->SetProgress(title, currentLength, PackageLen, 0);
}

void ProcedureInstall::OnDownloadStart(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::DownloadStartEventArgs&>(*e);
    // The event manager is shared, so downloads started elsewhere arrive here too and are ignored
    // by their id. The cast above is valid because the handler is subscribed under this event
    // type's id.
    if (args.SerialId != downloadID) return;
    ShowSpeed(true);
    SDKComponent::Track(kBeginDownEvent);
    ShowDownloadProgress(args.CurrentLength);
}

void ProcedureInstall::OnDownloadUpdate(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::DownloadUpdateEventArgs&>(*e);
    if (args.SerialId != downloadID) return;
    // Percent rounds first, so 96 of 1000 bytes, 9.6 percent, becomes 10 and already counts for
    // band 10. Below that the name is empty and nothing is tracked.
    if (const std::string band = BandEvent(HotUpdateUtility::Percent(args.CurrentLength, PackageLen)); !band.empty())
        SDKComponent::Track(band);
    ShowDownloadProgress(args.CurrentLength);
}

void ProcedureInstall::OnDownloadSuccess(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::DownloadSuccessEventArgs&>(*e);
    if (args.SerialId != downloadID) return;
    isDownPackage = false;
    SDKComponent::Track(kEndDownEvent);
    // The file is now at InstallPackagePath, so this second pass takes the hash branch instead of
    // downloading.
    CheckInstallPackage(false);
}

void ProcedureInstall::OnDownloadFailure(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::DownloadFailureEventArgs&>(*e);
    if (args.SerialId != downloadID) return;
    isDownPackage = false;
    // Switched off here because the step now waits for an answer; after a successful download
    // StartUnZIP does it.
    ShowSpeed(false);
    SDKComponent::Track(kErrorDownEvent);
    fw::FrameworkLog::Warning("The install package download failed: " + args.ErrorMessage);
    // Passes false, so a Yes does not delete what lies at the package path: if a file is there it
    // is hashed, otherwise the download starts again.
    AskAgain(kDownloadFailedText, false);
}

void ProcedureInstall::StartUnZIP() {
    auto resource = ClientApp::Resource.Lock();
    if (!resource) {
        fw::FrameworkLog::Error("The resource manager is missing; the install package cannot be extracted.");
        Complete();
        return;
    }
    ShowSpeed(false);
    SDKComponent::Track(kBeginUnzipEvent);
    zipgo = SceneObject::Create("zip");
    // The helper component lives on this object, and the extraction runs over many frames; a scene
    // change would otherwise destroy the object and stop the work.
    SceneObject::KeepAcrossScenes(zipgo);
    auto helper = zipgo->AddComponent<ZIPFileHelper>();
    helper->UnZIP(
        InstallPackagePath, resource->ReadWritePath(),
        [](std::int64_t done, std::int64_t total) {
            // Needs no WhileCurrent guard, because it touches no member and tests for the loading
            // screen on each call.
            if (auto loading = LoadingUILogic::Instance()) loading->SetProgress(Lang::GetLang(kUnzipText), done, total, 0);
        },
        WhileCurrent([](ProcedureInstall& me, bool success) {
            // Success and failure differ only in the tracked event. Either way the helper object
            // is removed and the step completes, leaving files that were not extracted to the
            // resource update that follows.
            SDKComponent::Track(success ? kEndUnzipEvent : kErrorUnzipEvent);
            if (me.zipgo) SceneObject::Destroy(me.zipgo);
            me.zipgo.reset();
            me.Complete();
        }));
}

void ProcedureInstall::UnZIP() {
    auto resource = ClientApp::Resource.Lock();
    try {
        // Thrown inside the try, so a missing manager takes the same cleanup and completion path
        // as a broken archive.
        if (!resource) throw std::runtime_error("the resource manager is missing");
        m_zip = std::make_unique<ZipExtractor>(InstallPackagePath);
        ZipPackage::ExtractAll(*m_zip, resource->ReadWritePath(), SharedAs<Object>(),
                               [this](ZipProgressKind kind, std::int64_t, std::int64_t) {
                                   // Capturing this is enough here because ExtractAll blocks until
                                   // it is done. Of the progress kinds, only the one after the
                                   // whole archive completes the step.
                                   if (kind == ZipProgressKind::AfterExtractAll) Complete();
                               });
        m_zip.reset();
    } catch (...) {
        // The extractor is released on both paths, so none is still held on the package when
        // Finish deletes the file. The bare throw then passes the original exception on to the
        // caller.
        m_zip.reset();
        SDKComponent::Track(kErrorUnzipEvent);
        Complete();
        throw;
    }
}

// Unlike the download handlers it compares no id, so each extraction progress event moves the bar.
void ProcedureInstall::OnUnZIPProgress(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const UnZIPProgressEventArgs&>(*e);
    if (auto loading = LoadingUILogic::Instance())
        loading->SetProgress(Lang::GetLang(kUnzipText), args.Progress, args.MaxProgress, 0);
}

}  // namespace vornel::game
