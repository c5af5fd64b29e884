#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/framework/EventHandlerId.h"
#include "src/app/boot/ProcedureBase.h"

namespace vornel::fw {
class GameEventArgs;
}

namespace vornel::game {

// The boot step that loads the preload list and every asset it names, files each where the runtime looks for
// it (scripts, decrypted, into the Lua script store; behaviour trees into the behaviour asset cache; videos
// into files of the "deVideos" folder; shader variant collections warmed up), then changes to ProcedureLua.
//
// A list that cannot be loaded is retried up to kListAttempts times, a frame apart; then the step reports the
// failure and stays. Assets that fail are reported by the preload component and do not stop the step; a
// script whose body does not decrypt is an error naming it, and the other scripts still load.
class ProcedurePreLoad : public ProcedureBase {
public:
    static constexpr int kListAttempts = 3;
    static constexpr const char* kScriptsRoot = "Assets/Game/BuildResources/LuaScripts";
    static constexpr const char* kBehaviorRoot = "Assets/Game/BuildResources/behavior";
    static constexpr const char* kVideosRoot = "Assets/Game/BuildResources/Videos";

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutdown) override;

    bool isDone = false;
    // Attempts made to load the list in this visit, and whether the step gave up on it.
    std::int32_t listAttempts = 0;
    bool listFailed = false;

private:
    void LoadList();
    void OnListLoaded(const std::shared_ptr<Object>& asset);
    void OnListFailed(const std::string& error);
    void OnPreLoadComplete(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnPreLoadAllComplete();

    fw::EventHandlerId completeHandler_;
    fw::EventHandlerId allCompleteHandler_;
    bool retryList_ = false;
};

}  // namespace vornel::game
