/*
 * Drives the preload from the list file to the change of state. OnEnter subscribes to the preload
 * events and requests the list; its names go to PreLoadComponent, whose run comes back as one
 * event per asset, each filed by type and path, and a final event that sets isDone. Callbacks and
 * handlers only set flags for what must follow: OnUpdate polls them to repeat a failed list
 * request or to move on to ProcedureLua. OnLeave drops the subscriptions.
 */
#include "src/hotupdate/preload/ProcedurePreLoad.h"

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/ShaderVariantCollection.h"
#include "platform/engine/TextAsset.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/combat/BehaviorAsset.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/hotupdate/preload/PreLoadAllCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadComponent.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/lua/LuaComponent.h"
#include "src/sdk/SDKComponent.h"

namespace vornel::game {

namespace {

// The root may stand anywhere in the name, not just at its start.
bool Contains(const std::string& name, const char* root) { return name.find(root) != std::string::npos; }

// Decrypts one script and adds it under its full asset name. A CryptError is caught here, so it
// does not leave the event handler and the remaining assets are still processed.
void StoreScript(const std::string& name, const TextAsset& text) {
    auto lua = ClientApp::Lua.Lock();
    if (!lua) {
        fw::FrameworkLog::Error("Preload: the Lua component is missing; script " + name + " is not stored.");
        return;
    }
    try {
        lua->AddScripts(name, CryptUtility::DecryptLuaScripts(text.GetBytes()));
    } catch (const CryptError& e) {
        fw::FrameworkLog::Error("Preload: script " + name + " cannot be decrypted: " + e.what());
        SDKComponent::Track(PreLoadComponent::kErrorEvent);
    }
}

void WriteVideo(const std::string& name, const TextAsset& text) {
    const std::string& file = text.Name();
    // The asset's own name becomes the last part of the path, so it has to be a plain file name: a
    // slash or a dot name would lead to another folder.
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos) {
        fw::FrameworkLog::Error("Preload: video " + name + " has no usable file name.");
        return;
    }
    const std::string folder = Application::PersistentDataPath() + "/deVideos";
    std::string error;
    // The write is tried only when the folder exists or was created; error holds the message of
    // whichever call failed.
    if (!FileUtil::CreateFolders(folder, &error) || !FileUtil::WriteAllBytes(folder + "/" + file, text.GetBytes(), &error)) {
        fw::FrameworkLog::Error("Preload: video " + name + " cannot be written: " + error);
        SDKComponent::Track(PreLoadComponent::kErrorEvent);
    }
}

}  // namespace

void ProcedurePreLoad::OnEnter() {
    ProcedureBase::OnEnter();
    // The visit's state starts afresh, so entering the step again gives the list its full number
    // of attempts.
    isDone = false;
    listAttempts = 0;
    listFailed = false;
    retryList_ = false;
    if (auto events = ClientApp::Event.Lock()) {
        // The handlers capture a bare this, so OnLeave has to unsubscribe them. They are
        // subscribed before LoadList because an empty list completes its run within StartPreLoad,
        // and its event would otherwise be missed.
        completeHandler_ = events->Subscribe(
            PreLoadCompleteEventArgs::EventId(),
            [this](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) { OnPreLoadComplete(e); });
        allCompleteHandler_ = events->Subscribe(
            PreLoadAllCompleteEventArgs::EventId(),
            [this](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>&) { OnPreLoadAllComplete(); });
    }
    SDKComponent::Track("GAME_CLIENT_UPDATE_BEGIN_PROLOAD");
    LoadList();
}

void ProcedurePreLoad::LoadList() {
    ++listAttempts;
    auto resource = ClientApp::Resource.Lock();
    if (!resource) {
        OnListFailed("the resource manager is missing");
        return;
    }
    const std::string listName = AssetUtility::GetPreloadFileListPath();
    std::weak_ptr<ProcedurePreLoad> self = SharedAs<ProcedurePreLoad>();
    resource->LoadAsset(
        listName,
        [self](const std::string&, std::shared_ptr<Object> asset, float, const Any&) {
            // An answer that comes after the step was destroyed or left is dropped; it must not
            // start a run or a retry for a step that is no longer current.
            if (auto me = self.lock(); me && me->IsCurrent()) me->OnListLoaded(asset);
        },
        [self](const std::string&, fw::LoadResourceStatus, const std::string& error, const Any&) {
            if (auto me = self.lock(); me && me->IsCurrent()) me->OnListFailed(error);
        });
}

void ProcedurePreLoad::OnListLoaded(const std::shared_ptr<Object>& asset) {
    auto text = std::dynamic_pointer_cast<TextAsset>(asset);
    auto preload = ClientApp::PreLoad.Lock();
    auto resource = ClientApp::Resource.Lock();
    if (!text || !preload) {
        // A list that can't be used is given back before the failure is handled, since a retry
        // loads it again.
        if (resource && asset) resource->UnloadAsset(asset);
        OnListFailed(!text ? "the preload list is not a text asset" : "the preload component is missing");
        return;
    }
    const std::string list = text->Text();
    std::size_t start = 0;
    // The text "a\nb\n" has size 4: the pieces are "a" at 0, "b" at 2 and an empty one at 4, then
    // start is 5 and the loop ends. Without the line feed at the end, the last name runs to the
    // end of the text.
    while (start <= list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        // A line feed after the last name leaves an empty piece, which names nothing.
        if (end > start) preload->AddPreLoad(list.substr(start, end - start));
        start = end + 1;
    }
    preload->StartPreLoad();
    // The names were copied out of the text, so the list asset is no longer needed.
    if (resource) resource->UnloadAsset(asset);
}

// With kListAttempts at 3, failures 1 and 2 ask for a retry and failure 3 sets listFailed. Each
// failure is tracked, not just the last.
void ProcedurePreLoad::OnListFailed(const std::string& error) {
    SDKComponent::Track("GAME_CLIENT_UPDATE_ERROR_PROLOAD");
    const std::string listName = AssetUtility::GetPreloadFileListPath();
    if (listAttempts < kListAttempts) {
        fw::FrameworkLog::Warning("Preload: the list " + listName + " cannot be loaded (" + error + "); trying again.");
        // Left to the next OnUpdate: LoadList calls this method directly when the resource manager
        // is missing, so retrying here would use up all attempts in one nested call.
        retryList_ = true;
        return;
    }
    listFailed = true;
    fw::FrameworkLog::Error("Preload: the list " + listName + " cannot be loaded after " +
                            std::to_string(listAttempts) + " attempts: " + error);
}

// Files one asset. The path tests are independent of each other, so a name that contains two roots
// is handled by both branches.
void ProcedurePreLoad::OnPreLoadComplete(const std::shared_ptr<fw::GameEventArgs>& e) {
    auto* args = dynamic_cast<PreLoadCompleteEventArgs*>(e.get());
    if (!args) return;
    const std::string name = args->AssetName;
    // This reference keeps the asset alive while UnLoadAsset removes the component's own.
    const std::shared_ptr<Object> asset = args->Asset;
    if (auto variants = std::dynamic_pointer_cast<ShaderVariantCollection>(asset)) variants->WarmUp();
    auto preload = ClientApp::PreLoad.Lock();
    if (Contains(name, kScriptsRoot)) {
        if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) {
            StoreScript(name, *text);
            // Given back even when the script could not be stored, as StoreScript reports its
            // errors itself. Behaviour trees, in contrast, stay held by the preload component.
            if (preload) preload->UnLoadAsset(name);
        }
    }
    if (Contains(name, kBehaviorRoot)) {
        auto tree = std::dynamic_pointer_cast<bt::TreeAsset>(asset);
        auto behaviors = ClientApp::BehaviorAsset.Lock();
        if (tree && behaviors) behaviors->AddBehavior(name, tree);
    }
    if (Contains(name, kVideosRoot)) {
        if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) WriteVideo(name, *text);
        if (preload) preload->UnLoadAsset(name);
    }
}

void ProcedurePreLoad::OnPreLoadAllComplete() {
    SDKComponent::Track("GAME_CLIENT_UPDATE_END_PROLOAD");
    // Set after a run with failed assets too, as the event comes once each asset has either
    // arrived or failed.
    isDone = true;
}

void ProcedurePreLoad::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (retryList_) {
        // Cleared before LoadList, which may fail at once and set it again for the next frame.
        retryList_ = false;
        LoadList();
    }
    // The state changes here and not in the event handler, so OnLeave does not unsubscribe from
    // inside that handler.
    if (isDone) ChangeState<ProcedureLua>();
}

void ProcedurePreLoad::OnLeave(bool isShutdown) {
    if (auto events = ClientApp::Event.Lock()) {
        // A handler id is invalid when the event component was missing at OnEnter; there is then
        // nothing to unsubscribe.
        if (completeHandler_.IsValid()) events->Unsubscribe(PreLoadCompleteEventArgs::EventId(), completeHandler_);
        if (allCompleteHandler_.IsValid())
            events->Unsubscribe(PreLoadAllCompleteEventArgs::EventId(), allCompleteHandler_);
    }
    completeHandler_ = {};
    allCompleteHandler_ = {};
    ProcedureBase::OnLeave(isShutdown);
}

}  // namespace vornel::game
