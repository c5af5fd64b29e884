#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/resource/LoadResourceStatus.h"

namespace vornel::fw {
class EventComponent;
class ResourceComponent;
}  // namespace vornel::fw

namespace vornel::game {

// Loads a set of named assets through the resource manager and keeps them (registry entry ClientApp.PreLoad).
//
// Idle, names are collected with AddPreLoad; StartPreLoad loads them all asynchronously and fires a
// PreLoadCompleteEventArgs per arrived asset and one PreLoadAllCompleteEventArgs when every asset of the run
// has arrived or failed, then the component is idle again. While a run is in progress both calls are
// ignored. A name added twice is loaded once (with a warning). An asset that fails to load is counted in
// LoadFailedCount, logged as an error naming it and reported to the funnel, so a run always completes.
// Main thread only.
class PreLoadComponent : public fw::FrameworkComponent {
public:
    static constexpr const char* kErrorEvent = "GAME_CLIENT_UPDATE_ERROR_PROLOAD";

    const TypeInfo* Type() const override;

    void AddPreLoad(const std::string& AssetPathName);
    void StartPreLoad();
    // The held asset of that name, or null.
    std::shared_ptr<Object> GetAsset(const std::string& assetName) const;
    // Tells the resource manager to unload a held asset and forgets it.
    void UnLoadAsset(const std::string& assetName);

    std::map<std::string, std::shared_ptr<Object>> PreAssets;
    // Names added and not yet loaded: in the order added until a run starts; while it runs, each name that
    // arrives gives its place to the last one. Read it; AddPreLoad and the run change it.
    std::vector<std::string> loadFileList;
    Ref<fw::EventComponent> m_EventComponent;
    Ref<fw::ResourceComponent> m_ResourceComponent;
    std::int32_t LoadProgressCount = 0;
    std::int32_t MaxLoadProgressCount = 0;
    // Assets of the current run that failed to load, and their names.
    std::int32_t LoadFailedCount = 0;
    std::vector<std::string> FailedAssets;
    bool State = false;

    void Start() override;

private:
    void OnLoaded(const std::string& name, const std::shared_ptr<Object>& asset);
    void OnFailed(const std::string& name, fw::LoadResourceStatus status, const std::string& error);
    // Takes an arrived name off loadFileList; false when it is not there (the callback is then ignored).
    bool TakeOff(const std::string& name);
    // Makes listed_ again when loadFileList was changed around the component.
    void Index(bool always);
    void CompleteIfDone();

    // Where each name of loadFileList is, so that neither a long list's duplicate check nor an arrival
    // searches it.
    std::unordered_map<std::string, std::size_t> listed_;
};

}  // namespace vornel::game
