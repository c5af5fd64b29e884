#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Any.h"
#include "platform/engine/EngineLog.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/EventHandlerId.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/luabind/Array.h"
#include "platform/luabind/Handler.h"
#include "platform/luabind/LuaState.h"

namespace vornel::fw {
class ResourceComponent;
}

namespace vornel::game {

// The host of the process's one Lua machine: the script store and the custom loader, the main script, Lua
// class objects, the Lua event bridge, log and application notifications, and garbage collection.
// Main thread only.
class LuaComponent : public fw::FrameworkComponent {
public:
    using LuaEventHandler = lua::Handler<void(Any)>;
    using LogHandler = lua::Handler<void(std::string, std::string, std::int32_t)>;

    LuaComponent() = default;
    ~LuaComponent() override;
    const TypeInfo* Type() const override;

    // The machine; null when its creation failed and after destruction.
    lua::LuaState* Env() const { return lua.get(); }

    // Installs the loader that serves `require` from the script store.
    void InitLua();
    // Stores a chunk under its full asset name, replacing an existing entry (a temporary is moved in).
    void AddScripts(const std::string& AssetName, Bytes bytes);
    bool HasScripts(const std::string& fn) const;
    // The stored chunk of module fn ("." and "/" alike), or null; s receives its asset name either way.
    const Bytes* GetScripts(const std::string& fn, std::string& s) const;
    // The asset name of module fn.
    static std::string ScriptAssetName(const std::string& fn);
    // Requires the module in the global environment; a script error reaches the caller as lua::LuaError.
    void StartLua(const std::string& fileName);
    // A new object of the module's class table (its function "new"), or an empty table on failure.
    lua::LuaTable NewClassObj(const std::string& fn);
    lua::LuaTable ArrayToTable(const lua::Array<Any>& array);

    void Subscribe(std::int32_t EventID, const LuaEventHandler& handler);
    void UnSubscribe(std::int32_t EventID, const LuaEventHandler& handler);
    // Queues a LuaEventArgs on the framework event pool; handlers run during its next dispatch.
    void Fire(std::int32_t EventId, const Any& UserData);
    // Handlers subscribed to the number, in subscription order.
    std::vector<LuaEventHandler> Handlers(std::int32_t EventID) const;
    bool HasEvent(std::int32_t EventID) const { return eventPool.count(EventID) != 0; }

    // A global function of the machine as a handler; empty when absent or when there is no machine.
    template <class Signature>
    lua::Handler<Signature> GlobalHandler(const std::string& name) const {
        return lua::Handler<Signature>(GlobalFunction(name));
    }
    lua::LuaFunction GlobalFunction(const std::string& name) const;

    bool HasLogHandler() const { return static_cast<bool>(luaOnLogMessageReceived); }
    bool IsClassCached(const std::string& fn) const { return classDic.count(fn) != 0; }
    std::size_t ScriptCount() const { return m_Scripts.size(); }

    float m_LastOperationElapse = 0;
    float m_UnloadUnusedAssetsInterval = 60;
    std::int32_t Memroy = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

protected:
    // Creates the machine; throws when it cannot.
    virtual std::unique_ptr<lua::LuaState> CreateMachine();

private:
    void OnLuaEvent(const std::shared_ptr<fw::GameEventArgs>& e);
    void OnLogMessage(const std::string& message, const std::string& stackTrace, LogType type);
    void CallGlobal(const std::string& name, const std::vector<Any>& args);
    void Detach();

    std::unique_ptr<lua::LuaState> lua;
    Ref<fw::EventComponent> m_EventComponent;
    Ref<fw::ResourceComponent> m_ResourceComponent;
    std::unordered_map<std::string, Bytes> m_Scripts;
    std::unordered_map<std::string, lua::LuaTable> classDic;
    LogHandler luaOnLogMessageReceived;
    std::map<std::int32_t, std::vector<LuaEventHandler>> eventPool;

    fw::EventHandlerId luaEventSubscription_;
    EngineLog::SubscriptionId logSubscription_ = 0;
    bool loaderInstalled_ = false;
};

}  // namespace vornel::game
