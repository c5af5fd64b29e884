#include "src/lua/LuaComponent.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/LocalizationComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/JsonModule.h"
#include "platform/luabind/LuaValue.h"
#include "src/app/ClientApp.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/lua/LocalizationHelper.h"
#include "src/lua/LuaEventArgs.h"
#include "src/lua/LuaTypes.h"

namespace vornel::game {

namespace {

// A module name as a Lua string literal.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

lua::LuaTable AsTable(const Any& v) { return lua::LuaTable(lua::LuaValue::RefOf(v)); }

}  // namespace

LuaComponent::~LuaComponent() { Detach(); }

std::unique_ptr<lua::LuaState> LuaComponent::CreateMachine() {
    auto machine = std::make_unique<lua::LuaState>();
    RegisterLuaTypes();
    machine->ExposeTypes();
    return machine;
}

void LuaComponent::Awake() {
    fw::FrameworkComponent::Awake();
    try {
        lua = CreateMachine();
    } catch (const std::exception&) {
        lua.reset();
    }
    if (!lua) fw::FrameworkLog::Info("创建lua虚拟机失败");
}

void LuaComponent::Start() {
    if (lua) lua::OpenJsonModule(lua->L());
    if (auto localization = fw::ComponentRegistry::Get<fw::LocalizationComponent>())
        LocalizationHelper::Install(localization->Dictionary());

    auto base = fw::ComponentRegistry::Get<fw::BaseComponent>();
    auto events = fw::ComponentRegistry::Get<fw::EventComponent>();
    auto resource = fw::ComponentRegistry::Get<fw::ResourceComponent>();
    if (!base || !events || !resource) return;
    m_EventComponent = events;
    m_ResourceComponent = resource;

    std::weak_ptr<LuaComponent> self = SharedAs<LuaComponent>();
    luaEventSubscription_ = events->Subscribe(
        LuaEventArgs::EventId(), [self](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
            if (auto host = self.lock()) host->OnLuaEvent(e);
        });
    logSubscription_ = EngineLog::Subscribe([self](const std::string& message, const std::string& trace, LogType type) {
        if (auto host = self.lock()) host->OnLogMessage(message, trace, type);
    });
}

void LuaComponent::Update() {
    if (!lua) return;
    lua->Housekeeping();
    m_LastOperationElapse += Time::UnscaledDeltaTime();
    if (m_LastOperationElapse < m_UnloadUnusedAssetsInterval) return;
    lua->CollectGarbage();
    m_LastOperationElapse = 0;
}

void LuaComponent::OnDestroy() {
    Detach();
    eventPool.clear();
    luaOnLogMessageReceived = {};
    lua.reset();
    fw::FrameworkComponent::OnDestroy();
}

void LuaComponent::Detach() {
    if (logSubscription_ != 0) EngineLog::Unsubscribe(logSubscription_);
    logSubscription_ = 0;
    if (auto events = m_EventComponent.Lock(); events && luaEventSubscription_.IsValid())
        events->Unsubscribe(LuaEventArgs::EventId(), luaEventSubscription_);
    luaEventSubscription_ = {};
}

void LuaComponent::InitLua() {
    if (!lua) return;
    lua->ExposeTypes();  // also the types registered since the machine was made
    if (loaderInstalled_) return;
    loaderInstalled_ = true;
    lua->AddLoader([this](const std::string& module) -> std::optional<std::pair<std::string, Bytes>> {
        std::string assetName;
        const Bytes* bytes = GetScripts(module, assetName);
        if (!bytes) return std::nullopt;
        return std::make_pair(assetName, *bytes);
    });
}

void LuaComponent::AddScripts(const std::string& AssetName, Bytes bytes) {
    m_Scripts.insert_or_assign(AssetName, std::move(bytes));
}

bool LuaComponent::HasScripts(const std::string& fn) const { return m_Scripts.count(ScriptAssetName(fn)) != 0; }

const Bytes* LuaComponent::GetScripts(const std::string& fn, std::string& s) const {
    s = ScriptAssetName(fn);
    auto it = m_Scripts.find(s);
    return it == m_Scripts.end() ? nullptr : &it->second;
}

std::string LuaComponent::ScriptAssetName(const std::string& fn) {
    std::string path = fn;
    std::replace(path.begin(), path.end(), '.', '/');
    return AssetUtility::GetLuaScriptsPath(path);
}

void LuaComponent::StartLua(const std::string& fileName) {
    if (!lua) return;
    lua->DoString("require(" + Quoted(fileName) + ")", "chunk");
    luaOnLogMessageReceived = GlobalHandler<void(std::string, std::string, std::int32_t)>("OnLogMessageReceived");
}

lua::LuaTable LuaComponent::NewClassObj(const std::string& fn) {
    if (!lua) return {};
    if (auto cached = classDic.find(fn); cached != classDic.end()) {
        auto made = cached->second.GetFunction("new").Call();
        return made.empty() ? lua::LuaTable() : AsTable(made[0]);
    }
    auto results = lua->DoString("return require(" + Quoted(fn) + ")", "chunk");
    if (results.empty()) {
        fw::FrameworkLog::Error(fn + "  没有返回class结构");
        return {};
    }
    lua::LuaTable cls = AsTable(results[0]);
    if (cls.IsNil()) {
        fw::FrameworkLog::Error(fn + "  返回的不是一个class");
        return {};
    }
    lua::LuaFunction ctor = cls.GetFunction("new");
    if (ctor.IsNil()) {
        fw::FrameworkLog::Error(fn + "  这不是一个class结构");
        return {};
    }
    auto made = ctor.Call();
    if (made.empty()) {
        fw::FrameworkLog::Error(fn + " 构建对象失败");
        return {};
    }
    lua::LuaTable obj = AsTable(made[0]);
    if (obj.IsNil()) return {};
    classDic[fn] = cls;
    return obj;
}

lua::LuaTable LuaComponent::ArrayToTable(const lua::Array<Any>& array) {
    if (!lua) return {};
    lua::LuaTable table = lua->NewTable();
    for (std::size_t i = 0; i < array.size(); ++i) table.RawSet(static_cast<std::int64_t>(i) + 1, array[i]);
    return table;
}

lua::LuaFunction LuaComponent::GlobalFunction(const std::string& name) const {
    if (!lua) return {};
    return lua::LuaFunction(lua::LuaValue::RefOf(lua->Globals().RawGet(name)));
}

void LuaComponent::Subscribe(std::int32_t EventID, const LuaEventHandler& handler) {
    auto& list = eventPool[EventID];
    if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

void LuaComponent::UnSubscribe(std::int32_t EventID, const LuaEventHandler& handler) {
    auto it = eventPool.find(EventID);
    if (it == eventPool.end()) return;
    auto& list = it->second;
    if (auto found = std::find(list.begin(), list.end(), handler); found != list.end()) list.erase(found);
    if (list.empty()) eventPool.erase(it);
}

std::vector<LuaComponent::LuaEventHandler> LuaComponent::Handlers(std::int32_t EventID) const {
    auto it = eventPool.find(EventID);
    return it == eventPool.end() ? std::vector<LuaEventHandler>() : it->second;
}

void LuaComponent::Fire(std::int32_t EventId, const Any& UserData) {
    auto events = ClientApp::Event.Lock();
    if (!events) events = m_EventComponent.Lock();
    if (!events) return;
    auto e = fw::ReferencePool::Acquire<LuaEventArgs>();
    e->Fill(EventId, UserData);
    events->Fire(SharedAs<LuaComponent>(), e);
}

void LuaComponent::OnLuaEvent(const std::shared_ptr<fw::GameEventArgs>& e) {
    auto args = std::dynamic_pointer_cast<LuaEventArgs>(e);
    if (!args) return;
    const std::int32_t id = args->LuaEventID;
    auto it = eventPool.find(id);
    if (it == eventPool.end()) return;
    // Last subscribed first. The list is looked up again after every call: a handler may unsubscribe itself or
    // others (the list may even go away), and the walk goes on below the entries already called.
    std::size_t next = it->second.size();
    while (next > 0) {
        it = eventPool.find(id);
        if (it == eventPool.end()) return;
        next = std::min(next, it->second.size());
        if (next == 0) return;
        --next;
        LuaEventHandler handler = it->second[next];
        if (handler) handler(args->UserData);
    }
}

void LuaComponent::OnLogMessage(const std::string& message, const std::string& stackTrace, LogType type) {
    if (luaOnLogMessageReceived) luaOnLogMessageReceived(message, stackTrace, static_cast<std::int32_t>(type));
}

void LuaComponent::CallGlobal(const std::string& name, const std::vector<Any>& args) {
    lua::LuaFunction fn = GlobalFunction(name);
    if (!fn.IsNil()) fn.Call(args);
}

void LuaComponent::OnApplicationFocus(bool hasFocus) {
    if (lua) CallGlobal("OnApplicationFocus", {Any(hasFocus)});
}

void LuaComponent::OnApplicationPause(bool paused) {
    if (lua) CallGlobal("OnApplicationPause", {Any(paused)});
}

void LuaComponent::OnApplicationQuit() {
    if (lua) CallGlobal("OnApplicationQuit", {});
}

}  // namespace vornel::game
