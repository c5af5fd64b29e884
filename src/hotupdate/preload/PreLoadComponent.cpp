#include "src/hotupdate/preload/PreLoadComponent.h"

#include <algorithm>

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

void PreLoadComponent::Start() {
    auto base = fw::ComponentRegistry::Get<fw::BaseComponent>();
    auto events = fw::ComponentRegistry::Get<fw::EventComponent>();
    if (!base || !events) return;
    m_EventComponent = events;
    m_ResourceComponent = fw::ComponentRegistry::Get<fw::ResourceComponent>();
}

void PreLoadComponent::AddPreLoad(const std::string& AssetPathName) {
    if (State) return;
    if (std::find(loadFileList.begin(), loadFileList.end(), AssetPathName) != loadFileList.end()) {
        fw::FrameworkLog::Warning("Preload: " + AssetPathName + " is listed twice; it is loaded once.");
        return;
    }
    loadFileList.push_back(AssetPathName);
}

void PreLoadComponent::StartPreLoad() {
    if (State) return;
    auto resource = m_ResourceComponent.Lock();
    if (!resource) {
        fw::FrameworkLog::Error("Preload: the resource manager is missing; nothing is loaded.");
        return;
    }
    State = true;
    LoadProgressCount = 0;
    LoadFailedCount = 0;
    FailedAssets.clear();
    MaxLoadProgressCount = static_cast<std::int32_t>(loadFileList.size());
    if (MaxLoadProgressCount == 0) {
        CompleteIfDone();
        return;
    }
    std::weak_ptr<PreLoadComponent> self = SharedAs<PreLoadComponent>();
    const std::vector<std::string> names = loadFileList;
    for (const std::string& name : names) {
        resource->LoadAsset(
            name,
            [self](const std::string& assetName, std::shared_ptr<Object> asset, float, const Any&) {
                if (auto me = self.lock()) me->OnLoaded(assetName, asset);
            },
            [self](const std::string& assetName, fw::LoadResourceStatus status, const std::string& error, const Any&) {
                if (auto me = self.lock()) me->OnFailed(assetName, status, error);
            });
    }
}

void PreLoadComponent::OnLoaded(const std::string& name, const std::shared_ptr<Object>& asset) {
    auto it = std::find(loadFileList.begin(), loadFileList.end(), name);
    if (it == loadFileList.end()) return;
    loadFileList.erase(it);
    PreAssets[name] = asset;
    ++LoadProgressCount;
    if (auto events = m_EventComponent.Lock()) {
        auto e = fw::ReferencePool::Acquire<PreLoadCompleteEventArgs>();
        events->Fire(SharedAs<Object>(), e->Fill(LoadProgressCount, MaxLoadProgressCount, name, asset));
    }
    CompleteIfDone();
}

void PreLoadComponent::OnFailed(const std::string& name, fw::LoadResourceStatus, const std::string& error) {
    auto it = std::find(loadFileList.begin(), loadFileList.end(), name);
    if (it == loadFileList.end()) return;
    loadFileList.erase(it);
    ++LoadFailedCount;
    FailedAssets.push_back(name);
    fw::FrameworkLog::Error("Preload: " + name + " failed to load: " + error);
    SDKComponent::Track(kErrorEvent);
    CompleteIfDone();
}

void PreLoadComponent::CompleteIfDone() {
    if (!State || LoadProgressCount + LoadFailedCount < MaxLoadProgressCount) return;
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
    if (auto resource = m_ResourceComponent.Lock()) resource->UnloadAsset(it->second);
    PreAssets.erase(it);
}

}  // namespace vornel::game
