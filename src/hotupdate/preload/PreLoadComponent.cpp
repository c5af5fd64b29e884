/*
 * Runs a batch of asynchronous loads and turns their callbacks into events. Names gather in
 * loadFileList with their positions in listed_; StartPreLoad freezes the total and requests each
 * name, and each callback takes its name off the list before it counts. Successes go into
 * PreAssets and are announced singly, failures into FailedAssets, and both paths end in
 * CompleteIfDone, which closes the run once the two counters together reach the total. State is
 * what keeps the list from being added to during a run.
 */
#include "src/hotupdate/preload/PreLoadComponent.h"

#include "platform/framework/BaseComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/preload/PreLoadAllCompleteEventArgs.h"
#include "src/hotupdate/preload/PreLoadCompleteEventArgs.h"
#include "src/sdk/SDKComponent.h"

namespace vornel::game {

// Without the base or the event component neither reference is set, so a later StartPreLoad stops
// at the missing resource manager.
void PreLoadComponent::Start() {
    auto base = fw::ComponentRegistry::Get<fw::BaseComponent>();
    auto events = fw::ComponentRegistry::Get<fw::EventComponent>();
    if (!base || !events) return;
    m_EventComponent = events;
    m_ResourceComponent = fw::ComponentRegistry::Get<fw::ResourceComponent>();
}

void PreLoadComponent::AddPreLoad(const std::string& AssetPathName) {
    if (State) return;
    Index(false);
    // The index stored is the place push_back gives the name below. A failed insertion means the
    // name is already listed.
    if (!listed_.try_emplace(AssetPathName, loadFileList.size()).second) {
        fw::FrameworkLog::Warning("Preload: " + AssetPathName + " is listed twice; it is loaded once.");
        return;
    }
    loadFileList.push_back(AssetPathName);
}

void PreLoadComponent::StartPreLoad() {
    if (State) return;
    auto resource = m_ResourceComponent.Lock();
    // Tested before State is set, so the names stay listed and a later call can still start the
    // run.
    if (!resource) {
        fw::FrameworkLog::Error("Preload: the resource manager is missing; nothing is loaded.");
        return;
    }
    State = true;
    LoadProgressCount = 0;
    LoadFailedCount = 0;
    FailedAssets.clear();
    // Taken once here, because the list shrinks with every arrival or failure and can't give the
    // total later.
    MaxLoadProgressCount = static_cast<std::int32_t>(loadFileList.size());
    if (MaxLoadProgressCount == 0) {
        // No callback will come for an empty list, so the run completes inside this call: 0 + 0 is
        // not less than 0.
        CompleteIfDone();
        return;
    }
    // The callbacks hold the component weakly: a pending load neither keeps it alive nor reaches
    // it once it is destroyed.
    std::weak_ptr<PreLoadComponent> self = SharedAs<PreLoadComponent>();
    // One pair of callbacks that every load of the run shares.
    const auto callbacks = std::make_shared<const fw::LoadAssetCallbacks>(
        [self](const std::string& assetName, std::shared_ptr<Object> asset, float, const Any&) {
            if (auto me = self.lock()) me->OnLoaded(assetName, asset);
        },
        [self](const std::string& assetName, fw::LoadResourceStatus status, const std::string& error, const Any&) {
            if (auto me = self.lock()) me->OnFailed(assetName, status, error);
        });
    // The callbacks come in later frames, and AddPreLoad is ignored until then: the list stays as it is here.
    for (const std::string& name : loadFileList) resource->LoadAsset(name, callbacks);
}

void PreLoadComponent::Index(bool always) {
    // Equal sizes are taken as a sign that the index still fits. A change that keeps the size
    // passes here and is caught in TakeOff, which compares the name itself.
    if (!always && listed_.size() == loadFileList.size()) return;
    listed_.clear();
    for (std::size_t i = 0; i < loadFileList.size(); ++i) listed_.try_emplace(loadFileList[i], i);
}

bool PreLoadComponent::TakeOff(const std::string& name) {
    Index(false);
    auto it = listed_.find(name);
    if (it != listed_.end() && (it->second >= loadFileList.size() || loadFileList[it->second] != name)) {
        Index(true);
        it = listed_.find(name);
    }
    // A second callback for the same name ends here, so no asset is counted twice.
    if (it == listed_.end()) return false;
    const std::size_t at = it->second;
    // With A, B, C listed, taking off A moves C to place 0 and sets its index to 0, leaving C, B.
    // Taking off C, the last, only shortens the list.
    listed_.erase(it);
    // Moving the last name into the gap keeps an arrival O(1); the order of the names still loading is of no use.
    if (at + 1 != loadFileList.size()) {
        loadFileList[at] = std::move(loadFileList.back());
        listed_[loadFileList[at]] = at;
    }
    loadFileList.pop_back();
    return true;
}

void PreLoadComponent::OnLoaded(const std::string& name, const std::shared_ptr<Object>& asset) {
    if (!TakeOff(name)) return;
    // Stored before the event is fired, so a handler can already call GetAsset or UnLoadAsset for
    // this name.
    PreAssets[name] = asset;
    ++LoadProgressCount;
    if (auto events = m_EventComponent.Lock()) {
        auto e = fw::ReferencePool::Acquire<PreLoadCompleteEventArgs>();
        events->Fire(SharedAs<Object>(), e->Fill(LoadProgressCount, MaxLoadProgressCount, name, asset));
    }
    CompleteIfDone();
}

void PreLoadComponent::OnFailed(const std::string& name, fw::LoadResourceStatus, const std::string& error) {
    // A failed name leaves the list too; it must be added again to be part of another run.
    if (!TakeOff(name)) return;
    ++LoadFailedCount;
    FailedAssets.push_back(name);
    fw::FrameworkLog::Error("Preload: " + name + " failed to load: " + error);
    SDKComponent::Track(kErrorEvent);
    CompleteIfDone();
}

void PreLoadComponent::CompleteIfDone() {
    if (!State || LoadProgressCount + LoadFailedCount < MaxLoadProgressCount) return;
    // Cleared before the event is fired, so a handler finds the component idle and may add names
    // and start the next run.
    State = false;
    if (auto events = m_EventComponent.Lock())
        events->Fire(SharedAs<Object>(), fw::ReferencePool::Acquire<PreLoadAllCompleteEventArgs>()->Fill());
}

std::shared_ptr<Object> PreLoadComponent::GetAsset(const std::string& assetName) const {
    auto it = PreAssets.find(assetName);
    return it == PreAssets.end() ? nullptr : it->second;
}

void PreLoadComponent::UnLoadAsset(const std::string& assetName) {
    auto it = PreAssets.find(assetName);
    if (it == PreAssets.end()) return;
    // The resource manager gets the asset while the map still holds it; the entry goes even when
    // the manager is missing.
    if (auto resource = m_ResourceComponent.Lock()) resource->UnloadAsset(it->second);
    PreAssets.erase(it);
}

}  // namespace vornel::game
