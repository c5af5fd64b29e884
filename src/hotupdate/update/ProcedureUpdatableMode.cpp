/*
 * Runs the resource update as a chain in which the callback of one step starts the next: version
 * list, resource check, optional question, download. The chain ends by setting
 * m_UpdateAllComplete, which OnUpdate turns into the change of state. Failed steps go through
 * ShowRetry, which runs the step again on OK, while a missing resource manager ends the chain at
 * once. Beside the chain, the file events subscribed in OnEnter keep one entry per file and a
 * running byte total, from which RefreshProgress draws the bar. Answers of the resource manager
 * and the dialogs pass through WhileCurrent, so late ones are dropped.
 */
#include "src/hotupdate/update/ProcedureUpdatableMode.h"

#include <algorithm>

#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/loading/LoadingUILogic.h"
#include "src/hotupdate/preload/ProcedurePreLoad.h"
#include "src/hotupdate/update/HotUpdateUtility.h"
#include "src/hotupdate/version/ResourceExtension.h"
#include "src/hotupdate/version/ResourceVersionInfo.h"
#include "src/lua/Lang.h"
#include "src/sdk/SDKComponent.h"
#include "src/util/MathUtillty.h"

namespace vornel::game {

namespace {

// Funnel event names: three for the version list, then four for the file download. They are sent
// as plain strings, so a changed spelling is a different event to whoever counts them.
constexpr const char* kStartDownListEvent = "GAME_CLIENT_UPDATE_START_DOWN_LIST";
constexpr const char* kEndDownListEvent = "GAME_CLIENT_UPDATE_END_DOWN_LIST";
constexpr const char* kErrorDownListEvent = "GAME_CLIENT_UPDATE_ERROR_DOWN_LIST";
constexpr const char* kDownloadEvent = "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE";
constexpr const char* kHalfEvent = "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_50_Percent";
constexpr const char* kDownloadEndEvent = "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_END";
constexpr const char* kDownloadErrorEvent = "GAME_CLIENT_UPDATE_DOWNLOAD_PATCH_FILE_ERROR";

// Without a loading screen there is nothing to switch, and the call does nothing.
void ShowSpeed(bool show) {
    if (auto loading = LoadingUILogic::Instance()) loading->IsShowSpeed = show;
}

}  // namespace

// Wraps fn so that it gets this procedure as its first argument, followed by the callback's own
// arguments. The wrapper holds only a weak reference: it does not keep the procedure alive, and it
// does nothing once the procedure is gone or another one is current. The definition stands ahead
// of its callers because its return type is deduced and must be known where it is used.
template <class F>
auto ProcedureUpdatableMode::WhileCurrent(F fn) {
    std::weak_ptr<ProcedureUpdatableMode> self = SharedAs<ProcedureUpdatableMode>();
    return [self, fn](auto&&... args) {
        if (auto me = self.lock(); me && me->IsCurrent()) fn(*me, std::forward<decltype(args)>(args)...);
    };
}

// Resets what belongs to one visit, then starts the chain. The two attempt counters are left
// alone, so a later visit goes on with the next address. VersionStep comes last because it can
// already finish the update or open a notice, which a later reset would wipe out, and because
// Rotate may need m_ServerInfoUrl.
void ProcedureUpdatableMode::OnEnter() {
    ProcedureBase::OnEnter();
    m_UpdateAllComplete = false;
    m_UpdateTotalZipLength = 0;
    m_UpdateCount = 0;
    m_UpdateErrorCount = 0;
    m_UpdateSuccessCount = 0;
    isUpdateResources = false;
    carrierAccepted_ = false;
    ClearFiles();
    dialog_.Clear();
    m_ServerInfoUrl = RuntimeConfig::Current().GetList(RuntimeConfig::ResourceServerUrls);
    HotUpdateUtility::ApplyDownloadSettings();
    if (auto events = ClientApp::Event.Lock()) {
        auto subscribe = [&](int id, void (ProcedureUpdatableMode::*handler)(const std::shared_ptr<fw::GameEventArgs>&)) {
            // The handler captures a bare this, unlike the WhileCurrent callbacks, so it depends
            // on OnLeave to unsubscribe it. The returned id is kept beside the event id because
            // Unsubscribe takes both.
            handlers_.emplace_back(id, events->Subscribe(id, [this, handler](const std::shared_ptr<Object>&,
                                                                             const std::shared_ptr<fw::GameEventArgs>& e) {
                                       (this->*handler)(e);
                                   }));
        };
        // Each event id is paired with the handler that casts to that event's argument class; the
        // casts are unchecked, so a swapped pair would read the wrong type.
        subscribe(fw::ResourceUpdateStartEventArgs::EventId(), &ProcedureUpdatableMode::OnFileStart);
        subscribe(fw::ResourceUpdateChangedEventArgs::EventId(), &ProcedureUpdatableMode::OnFileChanged);
        subscribe(fw::ResourceUpdateSuccessEventArgs::EventId(), &ProcedureUpdatableMode::OnFileSuccess);
        subscribe(fw::ResourceUpdateFailureEventArgs::EventId(), &ProcedureUpdatableMode::OnFileFailure);
    } else {
        // Progress is all that is lost here: the chain runs on the resource manager's callbacks,
        // not on these events.
        fw::FrameworkLog::Warning("The event pool is missing; the resource download shows no progress.");
    }
    VersionStep();
}

void ProcedureUpdatableMode::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    dialog_.Poll();
    // The flag can be set inside OnEnter or deep in a resource manager callback; acting on it here
    // keeps the change of state out of those calls. It comes last, so nothing of this procedure
    // runs after it in the frame.
    if (m_UpdateAllComplete) ChangeState<ProcedurePreLoad>();
}

// Undoes OnEnter, with the base class last. The list is cleared even when the event pool is
// already gone, so the next visit starts without old ids.
void ProcedureUpdatableMode::OnLeave(bool isShutdown) {
    if (auto events = ClientApp::Event.Lock())
        for (const auto& [id, handler] : handlers_) events->Unsubscribe(id, handler);
    handlers_.clear();
    dialog_.Clear();
    ProcedureBase::OnLeave(isShutdown);
}

// Picks the base address by attempt number, modulo the list size: with three addresses, counters
// 0, 1, 2, 3 give entries 0, 1, 2, 0. Version and resource steps pass separate counters, so each
// walks the list at its own pace. With no address or no resource manager the prefix stays as it is
// and the attempt is not counted.
void ProcedureUpdatableMode::Rotate(std::int32_t& counter) {
    const std::vector<std::string>& bases =
        info_ && !info_->updateUrlList.empty() ? info_->updateUrlList : m_ServerInfoUrl;
    if (bases.empty()) return;
    auto resource = ClientApp::Resource.Lock();
    if (!resource) return;
    // The counters are public and registered by name, so a negative value is possible; going
    // through the unsigned type keeps the index inside the list. For example, -1 becomes
    // 4294967295, which modulo 3 is entry 0.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(counter)) % bases.size();
    resource->SetUpdatePrefixUri(bases[index]);
    ++counter;
}

// The step is a member pointer, so the version and resource steps share one notice. The OK
// callback is wrapped, so pressing it after the procedure has been left starts nothing.
void ProcedureUpdatableMode::ShowRetry(std::int32_t text, void (ProcedureUpdatableMode::*step)()) {
    auto again = WhileCurrent([step](ProcedureUpdatableMode& me) { (me.*step)(); });
    dialog_.Open("text " + std::to_string(text),
                 [text, again](LoadingUILogic& loading) { loading.OKBox(Lang::GetLang(text), again); });
}

// Fetches the version answer anew on each run, so a retry works with whatever is current then. It
// leads to ResourceStep by three ways: no answer, a list that needs no update, or a list that has
// been downloaded.
void ProcedureUpdatableMode::VersionStep() {
    info_ = ResourceExtension::GetVersionInfo(ClientApp::Resource.Lock());
    if (!info_) {
        fw::FrameworkLog::Warning("No version answer: the resources are checked against the local version list.");
        ResourceStep();
        return;
    }
    auto resource = ClientApp::Resource.Lock();
    if (!resource) {
        fw::FrameworkLog::Error("The resource manager is missing; nothing can be updated.");
        // Waiting would not help without a manager, so the procedure reports itself complete and
        // the game moves on to ProcedurePreLoad.
        m_UpdateAllComplete = true;
        return;
    }
    // Has to precede the list download, which uses the prefix address set here.
    Rotate(m_CheckVersionCount);
    HotUpdateUtility::ShowVersion(*info_);
    const ResourceVersionInfo& info = *info_;
    try {
        if (resource->CheckVersionList(info.patchNo) != fw::CheckVersionListResult::NeedUpdate) {
            ResourceStep();
            return;
        }
        SDKComponent::Track(kStartDownListEvent);
        // Lengths and hashes of both the plain and the zipped list come from the answer. Success
        // goes on to the resource check; failure offers the whole version step again, which also
        // moves to the next address.
        resource->UpdateVersionList(
            info.versionListLength, info.versionListHashCode, info.versionListZipLength, info.versionListZipHashCode,
            WhileCurrent([](ProcedureUpdatableMode& me, const std::string&, const std::string&) {
                SDKComponent::Track(kEndDownListEvent);
                me.ResourceStep();
            }),
            WhileCurrent([](ProcedureUpdatableMode& me, const std::string& uri, const std::string& error) {
                SDKComponent::Track(kErrorDownListEvent);
                fw::FrameworkLog::Warning("The version list from " + uri + " was not taken: " + error);
                me.ShowRetry(kVersionListFailedText, &ProcedureUpdatableMode::VersionStep);
            }));
    } catch (const fw::FrameworkException& e) {
        fw::FrameworkLog::Error(std::string("The version list cannot be updated: ") + e.what());
        SDKComponent::Track(kErrorDownListEvent);
        ShowRetry(kVersionListFailedText, &ProcedureUpdatableMode::VersionStep);
    }
}

// Also the entry point for retrying a failed download: the version list is already settled by
// then, so only the resources are checked again, which yields a fresh count of what is still to
// fetch.
void ProcedureUpdatableMode::ResourceStep() {
    auto resource = ClientApp::Resource.Lock();
    if (!resource) {
        fw::FrameworkLog::Error("The resource manager is missing; nothing can be updated.");
        m_UpdateAllComplete = true;
        return;
    }
    // Without a version answer info_ is null, and the address comes from m_ServerInfoUrl.
    Rotate(m_CheckResourcesCount);
    try {
        resource->CheckResources(WhileCurrent([](ProcedureUpdatableMode& me, bool need, std::int32_t removed,
                                                 std::int32_t count, std::int64_t length, std::int64_t zipLength) {
            me.OnCheckResourcesComplete(need, removed, count, length, zipLength);
        }));
    } catch (const fw::FrameworkException& e) {
        fw::FrameworkLog::Error(std::string("The resources cannot be checked: ") + e.what());
        SDKComponent::Track(kDownloadErrorEvent);
        ShowRetry(kUpdateFailedText, &ProcedureUpdatableMode::ResourceStep);
    }
}

// Starts the bookkeeping afresh for each check, so after a retry the totals cover only what this
// check found and no bytes of the earlier attempt are counted twice. removedCount is only logged.
void ProcedureUpdatableMode::OnCheckResourcesComplete(bool needUpdateResources, std::int32_t removedCount,
                                                      std::int32_t updateCount, std::int64_t updateTotalLength,
                                                      std::int64_t updateTotalZipLength) {
    m_UpdateSuccessCount = 0;
    m_UpdateErrorCount = 0;
    m_UpdateCount = updateCount;
    m_UpdateTotalZipLength = updateTotalZipLength;
    ClearFiles();
    fw::FrameworkLog::Info("Resource check: " + std::to_string(updateCount) + " files to update (" +
                           std::to_string(updateTotalZipLength) + " bytes to download), " +
                           std::to_string(removedCount) + " removed.");
    if (!needUpdateResources) {
        m_UpdateAllComplete = true;
        return;
    }
    // Puts the bar at zero of the new total before the first file event, and also while the
    // carrier question is open.
    if (auto loading = LoadingUILogic::Instance())
        loading->SetProgress(Lang::GetLang(kDownloadingText), 0, m_UpdateTotalZipLength, 0);
    // The limit is held against the inflated length, not the zipped bytes that are transferred:
    // 11534335 starts at once, 11534336 asks. An earlier yes skips the question whatever the size.
    if (carrierAccepted_ || !HotUpdateUtility::OnCarrierNetwork() || updateTotalLength < kCarrierQuestionBytes) {
        StartDownload();
        return;
    }
    // The size in the question is the inflated length as well, so it can be larger than the total
    // on the progress bar.
    const std::string size = MathUtillty::GetSizeString(static_cast<float>(updateTotalLength));
    auto answer = WhileCurrent([](ProcedureUpdatableMode& me, bool yes) {
        if (!yes) {
            fw::FrameworkLog::Info("The carrier download was declined; quitting.");
            ClientApp::Quit();
            return;
        }
        // Set before the download starts, so that a failure followed by a retry finds it. OnEnter
        // clears it, and a new visit asks again.
        me.carrierAccepted_ = true;
        me.StartDownload();
    });
    dialog_.Open("text 1009", [size, answer](LoadingUILogic& loading) {
        loading.YesNOBox(Lang::GetLang(kCarrierQuestionText, size), answer);
    });
}

// Reached directly from the check or from the yes to the carrier question. The speed display and
// isUpdateResources are switched on before the call, and OnUpdateResourcesComplete switches both
// off again.
void ProcedureUpdatableMode::StartDownload() {
    auto resource = ClientApp::Resource.Lock();
    if (!resource) {
        fw::FrameworkLog::Error("The resource manager is missing; nothing can be updated.");
        m_UpdateAllComplete = true;
        return;
    }
    ShowSpeed(true);
    SDKComponent::Track(kDownloadEvent);
    isUpdateResources = true;
    try {
        resource->UpdateResources(
            WhileCurrent([](ProcedureUpdatableMode& me, bool result) { me.OnUpdateResourcesComplete(result); }));
    } catch (const fw::FrameworkException& e) {
        fw::FrameworkLog::Error(std::string("The resources cannot be updated: ") + e.what());
        // No callback is awaited after a throw, so the completion is run by hand; otherwise the
        // speed display would stay on and no retry would be offered.
        OnUpdateResourcesComplete(false);
    }
}

// Common end of a download, whether reported by the manager or by a throw in StartDownload. The
// cleanup comes first because both outcomes need it.
void ProcedureUpdatableMode::OnUpdateResourcesComplete(bool result) {
    isUpdateResources = false;
    ShowSpeed(false);
    if (!result) {
        SDKComponent::Track(kDownloadErrorEvent);
        auto resource = ClientApp::Resource.Lock();
        // The number counts files that ran out of retries; it can be 0 when the update failed as a
        // whole. The manager's own message is added only if there is one.
        fw::FrameworkLog::Warning("The resource update did not complete (" + std::to_string(m_UpdateErrorCount) +
                                  " files failed)" +
                                  (resource && !resource->LastUpdateError().empty() ? ": " + resource->LastUpdateError()
                                                                                    : std::string()));
        ShowRetry(kUpdateFailedText, &ProcedureUpdatableMode::ResourceStep);
        return;
    }
    SDKComponent::Track(kDownloadEndEvent);
    m_UpdateAllComplete = true;
}

// Returns a borrowed pointer, null for an unknown name. It is valid only while the entry stays in
// the containers, so it must not be kept past ClearFiles or a failure event.
UpdateLengthData* ProcedureUpdatableMode::Find(const std::string& name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Keeps countedLength_ equal to the sum of all entry lengths by adding just the difference: with
// 1000 counted, an entry going from 300 to 500 gives 1200, and resetting it to 0 then gives 700.
// Writing Length directly would break that sum.
void ProcedureUpdatableMode::SetLength(UpdateLengthData& entry, std::int64_t length) {
    countedLength_ += length - entry.Length;
    entry.Length = length;
}

// The list, the name index and the total describe the same files and have to be emptied together.
void ProcedureUpdatableMode::ClearFiles() {
    m_UpdateLengthData.clear();
    byName_.clear();
    countedLength_ = 0;
}

// A start for a known name means the file begins again, so its bytes are taken back out of the
// total. A new file adds 0 bytes, and the bar needs no refresh.
void ProcedureUpdatableMode::OnFileStart(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::ResourceUpdateStartEventArgs&>(*e);
    if (UpdateLengthData* entry = Find(args.Name)) {
        SetLength(*entry, 0);
        RefreshProgress();
        return;
    }
    auto entry = std::make_shared<UpdateLengthData>(args.Name);
    // List and index share the one object: the list keeps the order, the index finds it by name.
    m_UpdateLengthData.push_back(entry);
    byName_.emplace(args.Name, std::move(entry));
}

void ProcedureUpdatableMode::OnFileChanged(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::ResourceUpdateChangedEventArgs&>(*e);
    UpdateLengthData* entry = Find(args.Name);
    if (!entry) return;
    // CurrentLength is taken as the file's bytes so far, not as an increment, so it replaces the
    // old value.
    SetLength(*entry, args.CurrentLength);
    RefreshProgress();
}

void ProcedureUpdatableMode::OnFileSuccess(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::ResourceUpdateSuccessEventArgs&>(*e);
    UpdateLengthData* entry = Find(args.Name);
    if (!entry) return;
    // Sets the full zipped length, so a finished file counts completely even if the last change
    // event stopped short of it.
    SetLength(*entry, args.ZipLength);
    ++m_UpdateSuccessCount;
    RefreshProgress();
}

// Tells a final failure from one that will be tried again. With TotalRetryCount 3, RetryCount 0 to
// 2 drop the entry and its bytes, while 3 adds to m_UpdateErrorCount and leaves the entry in
// place.
void ProcedureUpdatableMode::OnFileFailure(const std::shared_ptr<fw::GameEventArgs>& e) {
    const auto& args = static_cast<const fw::ResourceUpdateFailureEventArgs&>(*e);
    if (args.RetryCount >= args.TotalRetryCount) {
        ++m_UpdateErrorCount;
        fw::FrameworkLog::Warning("Resource " + args.Name + " was not updated: " + args.ErrorMessage);
        return;
    }
    auto it = byName_.find(args.Name);
    if (it == byName_.end()) return;
    // The bytes leave the total before the entry is erased, while its Length can still be read.
    // The list search matches by pointer and succeeds because both containers hold the same
    // entries; a later start appends a fresh one.
    countedLength_ -= it->second->Length;
    m_UpdateLengthData.erase(std::find(m_UpdateLengthData.begin(), m_UpdateLengthData.end(), it->second));
    byName_.erase(it);
    RefreshProgress();
}

void ProcedureUpdatableMode::RefreshProgress() {
    // The total is tested first, because without bytes to download there is no percentage to speak
    // of.
    if (m_UpdateTotalZipLength > 0 && HotUpdateUtility::Percent(countedLength_, m_UpdateTotalZipLength) >= 50)
        SDKComponent::Track(kHalfEvent);
    if (auto loading = LoadingUILogic::Instance())
        loading->SetProgress(Lang::GetLang(kDownloadingText), countedLength_, m_UpdateTotalZipLength, 0);
}

}  // namespace vornel::game
