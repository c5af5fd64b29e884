/*
 * Checks the Lua host component through its whole life: storing scripts, finding them with
 * require, starting the main module, building class objects, binding script environments,
 * collecting garbage and shutting down. Scripts go into a store keyed by asset name, InitLua
 * installs the loader that reads it, and StartLua then runs the main module and binds its log
 * handler, so most tests call them in that order. The last suites replace the component set to
 * show how the host behaves without a machine or without a framework service.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/LuaValue.h"
#include "src/app/UserData.h"
#include "src/lua/LuaEventArgs.h"
#include "src/lua/ScriptEnvironment.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class LuaHost : public LuaHostFixture {};

TEST_F(LuaHost, ModuleNamesWithDotsAndSlashesNameTheSameScript) {
    // Both spellings lead to the asset name ending in a/b.bytes. GetScripts also returns the name
    // when nothing is stored, as for a.c, so a caller can tell which script it lacks.
    AddScript("a.b", "return 1");
    auto r = Run(R"(
        local lua = ClientApp.Lua
        local bytes, name = lua:GetScripts("a/b")
        local none, missing = lua:GetScripts("a.c")
        return lua:HasScripts("a.b"), lua:HasScripts("a/b"), bytes, name, none, missing, lua:HasScripts("a.c")
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_TRUE(r[1].AsBool());
    EXPECT_EQ(r[2].AsString(), "return 1");
    EXPECT_EQ(r[3].AsString(), "Assets/Game/BuildResources/LuaScripts/a/b.bytes");
    EXPECT_TRUE(r[4].IsNone());
    EXPECT_EQ(r[5].AsString(), "Assets/Game/BuildResources/LuaScripts/a/c.bytes");
    EXPECT_FALSE(r[6].AsBool());
}

TEST_F(LuaHost, AddScriptsReplacesAnEntryAndScriptsMayAddTheirOwn) {
    AddScript("m", "return 'old'");
    // The path function gives the same key as the fixture's AddScript, so the entry is overwritten
    // and the count stays 1.
    Run(R"(ClientApp.Lua:AddScripts(AssetUtility.GetLuaScriptsPath("m"), "return 'new'"))");
    host->InitLua();
    EXPECT_EQ(Run("return require('m')")[0].AsString(), "new");
    EXPECT_EQ(host->ScriptCount(), 1u);
}

TEST_F(LuaHost, RequireReadsTheStoreAndNamesTheChunkByItsAssetName) {
    AddScript("ui.login", "local M = {}\nfunction M.Fail() error('broken') end\nreturn M");
    host->InitLua();
    host->InitLua();  // a second call adds no second loader
    // The asset name stands in the position without the [string ...] wrapper, and the line is 2
    // because Fail is on the module's second line.
    EXPECT_EQ(ErrorOf("require('ui.login').Fail()"),
              "Assets/Game/BuildResources/LuaScripts/ui/login.bytes:2: broken");
    EXPECT_THAT(ErrorOf("require('ui.absent')"), HasSubstr("module 'ui.absent' not found"));
}

TEST_F(LuaHost, RequireFindsNothingBeforeInitLua) {
    // The script is in the store, but require looks there only once InitLua has installed the
    // loader.
    AddScript("early", "return 1");
    EXPECT_THAT(ErrorOf("require('early')"), HasSubstr("module 'early' not found"));
}

TEST_F(LuaHost, TheBuiltInJsonModuleNeedsNoScript) {
    auto r = Run(R"(local json = require("rapidjson") return json.encode({1, 2}))");
    EXPECT_EQ(r[0].AsString(), "[1,2]");
}

TEST_F(LuaHost, StartLuaRunsTheMainModuleAndBindsTheLogHandlerThen) {
    AddScript("main", R"(
        started = true
        received = {}
        function OnLogMessageReceived(message, trace, kind)
            received[#received + 1] = { message = message, trace = trace, kind = kind }
        end
    )");
    host->InitLua();
    // The handler is a global that main defines, so nothing is bound yet and this warning does not
    // appear in received.
    EngineLog::LogWarning("before start");
    EXPECT_FALSE(host->HasLogHandler());
    host->StartLua("main");
    EXPECT_TRUE(Global("started").AsBool());
    EngineLog::Write(LogType::Error, "it broke", "at somewhere");
    EngineLog::Log("plain");
    // Two entries are expected, the error and the plain message. The kinds arrive as numbers, 0
    // for an error and 3 for a plain log.
    auto r = Run("return #received, received[1].message, received[1].trace, received[1].kind, received[2].kind");
    EXPECT_EQ(r[0].AsInt(), 2);
    EXPECT_EQ(r[1].AsString(), "it broke");
    EXPECT_EQ(r[2].AsString(), "at somewhere");
    EXPECT_EQ(r[3].AsInt(), 0);
    EXPECT_EQ(r[4].AsInt(), 3);
}

TEST_F(LuaHost, ALogHandlerDefinedAfterTheStartIsNotSeen) {
    AddScript("main", "");
    host->InitLua();
    host->StartLua("main");
    // The global is looked up when StartLua runs. Defining it later binds nothing, so count stays
    // 0.
    Run("count = 0 function OnLogMessageReceived() count = count + 1 end");
    EngineLog::Log("ignored");
    EXPECT_EQ(Global("count").AsInt(), 0);
}

TEST_F(LuaHost, AnErrorInTheMainScriptReachesTheCallerWithItsTraceback) {
    AddScript("main", "local function boom()\n  error('main failed')\nend\nboom()\n");
    host->InitLua();
    try {
        host->StartLua("main");
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_EQ(e.Message(), "Assets/Game/BuildResources/LuaScripts/main.bytes:2: main failed");
        EXPECT_THAT(e.Traceback(), HasSubstr("stack traceback"));
        EXPECT_THAT(e.Traceback(), HasSubstr("in local 'boom'"));
    }
}

TEST_F(LuaHost, ModuleNamesAreQuotedIntoTheChunk) {
    // The module name becomes part of Lua source text. Left unescaped, the quote would end the
    // string literal early and the chunk would not compile.
    AddScript("odd\"name", "value = 7");
    host->InitLua();
    host->StartLua("odd\"name");
    EXPECT_EQ(Global("value").AsInt(), 7);
}

struct ClassFailure {
    const char* name;
    const char* source;
    const char* message;  // empty: null without a message
};

void PrintTo(const ClassFailure& c, std::ostream* os) { *os << c.name; }

class NewClassObjFailure : public LuaHostFixture, public ::testing::WithParamInterface<ClassFailure> {};

TEST_P(NewClassObjFailure, LogsTheModuleNameAndTheReasonAndGivesNull) {
    const ClassFailure& c = GetParam();
    AddScript(c.name, c.source);
    host->InitLua();
    // Clearing after InitLua means that an empty log shows NewClassObj itself wrote nothing.
    logs.clear();
    EXPECT_TRUE(host->NewClassObj(c.name).IsNil());
    EXPECT_FALSE(host->IsClassCached(c.name));
    if (*c.message) {
        EXPECT_TRUE(Logged(LogType::Error, std::string(c.name) + c.message)) << c.name;
    } else {
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(logs.empty()) << logs.front().message;
    }
}

// The cases silent and nilobj differ only in what new returns: no value at all is logged as a
// failed construction, while an explicit nil gives null quietly. A number from new also gives null
// without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewClassObjFailure,
    ::testing::Values(ClassFailure{"number", "return 42", "  返回的不是一个class"},
                      ClassFailure{"nothing", "", "  返回的不是一个class"},  // require gives true
                      ClassFailure{"nonew", "return { name = 'x' }", "  这不是一个class结构"},
                      ClassFailure{"silent", "return { new = function() end }", " 构建对象失败"},
                      ClassFailure{"nilobj", "return { new = function() return nil end }", ""},
                      ClassFailure{"numobj", "return { new = function() return 5 end }", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaHost, NewClassObjReportsAChunkWithoutResults) {
    // The real require gives a value even for an empty module, so it is replaced here to reach the
    // case without results.
    Run("require = function() end");
    EXPECT_TRUE(host->NewClassObj("any").IsNil());
    EXPECT_TRUE(Logged(LogType::Error, "any  没有返回class结构"));
}

TEST_F(LuaHost, NewClassObjRunsTheModuleOnceAndNewEachTime) {
    // The global loads counts runs of the module body and made counts calls of new. Three objects
    // get serials 1, 2 and 3 while loads stays 1.
    AddScript("hero", R"(
        loads = (loads or 0) + 1
        local Hero = {}
        Hero.__index = Hero
        function Hero.new()
            made = (made or 0) + 1
            return setmetatable({ serial = made }, Hero)
        end
        return Hero
    )");
    host->InitLua();
    auto first = host->NewClassObj("hero");
    auto second = host->NewClassObj("hero");
    EXPECT_EQ(first.RawGet("serial").AsInt(), 1);
    EXPECT_EQ(second.RawGet("serial").AsInt(), 2);
    EXPECT_EQ(Global("loads").AsInt(), 1);
    EXPECT_TRUE(host->IsClassCached("hero"));
    EXPECT_TRUE(Run("return ClientApp.Lua:NewClassObj('hero').serial == 3")[0].AsBool());
}

TEST_F(LuaHost, AClassWhoseFirstNewFailedIsNotCachedAndIsRequiredAgain) {
    // The first call of new gives nil and the second a table. The failed attempt leaves the class
    // out of the cache, so the next one goes through require again and caches it.
    AddScript("flaky", R"(
        loads = (loads or 0) + 1
        local C = {}
        function C.new()
            calls = (calls or 0) + 1
            if calls == 1 then return nil end
            return {}
        end
        return C
    )");
    host->InitLua();
    EXPECT_TRUE(host->NewClassObj("flaky").IsNil());
    EXPECT_FALSE(host->IsClassCached("flaky"));
    EXPECT_FALSE(host->NewClassObj("flaky").IsNil());
    EXPECT_TRUE(host->IsClassCached("flaky"));
    EXPECT_EQ(Global("loads").AsInt(), 1);  // require returns the loaded module the second time
}

TEST_F(LuaHost, AnErrorInsideNewReachesTheCaller) {
    AddScript("bad", "return { new = function() error('cannot build') end }");
    host->InitLua();
    // Unlike a nil result, an error raised by new is not turned into null.
    EXPECT_THROW(host->NewClassObj("bad"), lua::LuaError);
}

TEST_F(LuaHost, ArrayToTableGivesANewSequence) {
    auto r = Run(R"(
        local t = ClientApp.Lua:ArrayToTable({ "a", 2, true })
        return type(t), #t, t[1], t[2], t[3]
    )");
    EXPECT_EQ(r[0].AsString(), "table");
    EXPECT_EQ(r[1].AsInt(), 3);
    EXPECT_EQ(r[2].AsString(), "a");
    EXPECT_EQ(r[3].AsInt(), 2);
    EXPECT_TRUE(r[4].AsBool());
}

TEST_F(LuaHost, EnvIsTheGlobalTableAndFieldsAreScriptSlots) {
    // An assignment from the script changes the C++ member itself, as the interval of 30 shows.
    auto r = Run(R"(
        local lua = ClientApp.Lua
        lua.Memroy = 12
        lua.m_UnloadUnusedAssetsInterval = 30
        return rawequal(lua.Env, _G), lua.Memroy, lua.m_LastOperationElapse
    )");
    EXPECT_TRUE(r[0].AsBool());
    EXPECT_EQ(r[1].AsInt(), 12);
    EXPECT_EQ(host->m_UnloadUnusedAssetsInterval, 30.0f);
}

class ScriptEnvironments : public LuaHostFixture {};

TEST_F(ScriptEnvironments, RunTheScriptWithSelfAndFallThroughToTheGlobals) {
    AddScript("ui.shop", R"(
        local title = ClientApp.baseLanguage
        function OnInit(arg) return self, title, arg end
        function OnOpen() opened = true end
    )");
    // This is set before Bind, because Bind runs the script's body, which copies the value into
    // title.
    ClientApp::baseLanguage = "English";
    auto form = std::make_shared<UserData>();
    ScriptEnvironment env;
    ASSERT_TRUE(env.Bind(*host, "ui.shop", Any(form)));
    auto onInit = env.Callback<Any(Any)>("OnInit");
    ASSERT_TRUE(onInit);
    // The function is called through the table because the typed callback returns a single value,
    // while OnInit gives three.
    auto results = env.Table().GetFunction("OnInit")(Any(5));
    EXPECT_EQ(results[0].As<UserData>(), form);
    EXPECT_EQ(results[1].AsString(), "English");
    EXPECT_EQ(results[2].AsInt(), 5);
    env.Callback<void()>("OnOpen")();
    EXPECT_TRUE(env.Table().RawGet("opened").AsBool());  // globals the script sets stay in its environment
    EXPECT_TRUE(Global("opened").IsNone());
    EXPECT_TRUE(Global("OnInit").IsNone());
}

TEST_F(ScriptEnvironments, AMissingCallbackIsEmptyEvenWhenAGlobalHasTheName) {
    AddScript("ui.empty", "function OnInit() end");
    // Reads in the environment fall through to the globals, so an ordinary lookup would find this
    // OnUpdate. Callback must see only what the script itself defines.
    Run("function OnUpdate() end");
    ScriptEnvironment env;
    ASSERT_TRUE(env.Bind(*host, "ui.empty", Any()));
    EXPECT_TRUE(env.Callback<void()>("OnInit"));
    EXPECT_FALSE(env.Callback<void()>("OnUpdate"));
    EXPECT_FALSE(env.Callback<void()>("OnClose"));
    env.Release();
    EXPECT_FALSE(env.IsBound());
    EXPECT_FALSE(env.Callback<void()>("OnInit"));
}

TEST_F(ScriptEnvironments, EachHostHasItsOwnEnvironment) {
    AddScript("entity.hero", "count = (count or 0) + 1 function Count() return count end");
    ScriptEnvironment a, b;
    ASSERT_TRUE(a.Bind(*host, "entity.hero", Any()));
    ASSERT_TRUE(b.Bind(*host, "entity.hero", Any()));
    // By now each environment has its own count of 1, which hides the global. Set before the Bind
    // calls, 100 would be read through the fall-through and each count would become 101.
    Run("count = 100");
    EXPECT_EQ(a.Callback<int()>("Count")(), 1);
    EXPECT_EQ(b.Callback<int()>("Count")(), 1);
}

TEST_F(ScriptEnvironments, AMissingScriptLeavesTheEnvironmentUnboundAndAScriptErrorPassesOn) {
    ScriptEnvironment env;
    EXPECT_FALSE(env.Bind(*host, "ui.none", Any()));
    EXPECT_FALSE(env.IsBound());
    EXPECT_TRUE(LoggedContaining(LogType::Error, "Assets/Game/BuildResources/LuaScripts/ui/none.bytes"));
    // A missing script gives false and a log entry, whereas a script that raises an error throws.
    // In both cases the environment ends unbound.
    AddScript("ui.broken", "local x = nil\nx.field = 1");
    try {
        env.Bind(*host, "ui.broken", Any());
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_THAT(e.Message(), StartsWith("Assets/Game/BuildResources/LuaScripts/ui/broken.bytes:2:"));
    }
    EXPECT_FALSE(env.IsBound());
}

TEST_F(LuaHost, AFullCollectionRunsWhenTheRealTimeReachesTheInterval) {
    // With the automatic collector stopped, only an explicit collection can run the finalizer of
    // this unreachable table, so collected tells whether the host made one.
    Run(R"(
        collectgarbage("stop")
        collected = false
        setmetatable({}, { __gc = function() collected = true end })
    )");
    host->m_LastOperationElapse = 0;
    // 119 steps of 0.5 s give 59.5 s, just below the limit, and the 120th reaches it, which is
    // enough. Halves add up exactly in floating point, so the boundary is sharp.
    Step(119, 0.5f);
    EXPECT_FALSE(Global("collected").AsBool());
    EXPECT_FLOAT_EQ(host->m_LastOperationElapse, 59.5f);
    Step(1, 0.5f);  // exactly 60 s
    EXPECT_TRUE(Global("collected").AsBool());
    EXPECT_EQ(host->m_LastOperationElapse, 0.0f);
}

TEST_F(LuaHost, TheIntervalCountsRealTimeNotGameTime) {
    host->m_LastOperationElapse = 0;
    host->m_UnloadUnusedAssetsInterval = 1;
    // With the scale at 0 game time stands still, yet 0.75 s and 0.25 s add up to the interval of
    // 1 s and reset the counter.
    Time::SetTimeScale(0);
    Step(1, 0.75f);
    EXPECT_FLOAT_EQ(host->m_LastOperationElapse, 0.75f);
    Step(1, 0.25f);
    EXPECT_EQ(host->m_LastOperationElapse, 0.0f);
}

TEST_F(LuaHost, ApplicationNotificationsReachTheGlobalsThatExist) {
    engine->SendApplicationFocus(false);  // no globals yet: nothing happens
    engine->SendApplicationPause(true);
    // The select call counts passed arguments even when they are nil, so "quit 0" shows that the
    // quit handler gets none.
    Run(R"(
        seen = {}
        function OnApplicationFocus(v) seen[#seen + 1] = "focus " .. tostring(v) end
        function OnApplicationPause(v) seen[#seen + 1] = "pause " .. tostring(v) end
        function OnApplicationQuit(...) seen[#seen + 1] = "quit " .. select("#", ...) end
    )");
    engine->SendApplicationFocus(true);
    engine->SendApplicationPause(false);
    host->OnApplicationQuit();
    auto r = Run("return table.concat(seen, ',')");
    EXPECT_EQ(r[0].AsString(), "focus true,pause false,quit 0");
}

TEST_F(LuaHost, DestructionDisposesTheMachineButKeepsTheStore) {
    AddScript("keep", "return 1");
    // The log handler is defined before StartLua binds it, so it would run on a later message if
    // destruction left it attached.
    Run("ClientApp.Lua:Subscribe(5, function() end) function OnLogMessageReceived() error('must not run') end");
    AddScript("main", "");
    host->InitLua();
    host->StartLua("main");
    SceneObject::DestroyImmediate(host);
    // The shared pointer keeps the destroyed component readable: its machine and handlers are
    // gone, its script store is not.
    EXPECT_EQ(host->Env(), nullptr);
    EXPECT_FALSE(host->HasEvent(5));
    EXPECT_TRUE(host->HasScripts("keep"));
    logs.clear();
    EngineLog::Log("after destruction");
    EXPECT_EQ(logs.size(), 1u);  // the Lua handler is detached
    EXPECT_TRUE(host->NewClassObj("keep").IsNil());
}

// A host whose machine cannot be made.
class BrokenLuaComponent : public LuaComponent {
protected:
    // The host has to catch this itself. The component is created during SetUp, where an escaping
    // exception would fail the test.
    std::unique_ptr<lua::LuaState> CreateMachine() override { throw lua::LuaError("not enough memory"); }
};

class WithoutMachine : public LuaHostFixture {
protected:
    void AddComponents() override {
        root->AddComponent<fw::BaseComponent>();
        root->AddComponent<fw::EventComponent>();
        host = root->AddComponent<BrokenLuaComponent>();
    }
};

TEST_F(WithoutMachine, CreationFailureIsLoggedAndEveryLuaStepIsSkipped) {
    // The creation failure is logged as a plain message, not as an error.
    EXPECT_TRUE(Logged(LogType::Log, "创建lua虚拟机失败"));
    EXPECT_EQ(host->Env(), nullptr);
    // The script would raise an error if it ran, so a StartLua without an exception shows that it
    // was skipped.
    AddScript("main", "error('must not run')");
    host->InitLua();
    EXPECT_NO_THROW(host->StartLua("main"));
    EXPECT_TRUE(host->NewClassObj("main").IsNil());
    engine->SendApplicationFocus(true);
    Step(3);
    EXPECT_EQ(ClientApp::Lua.Lock(), host);
}

// The start step needs the base component, the event pool and the resource manager; either of the last two
// missing stops it before it subscribes.
class WithoutAService : public LuaHostFixture, public ::testing::WithParamInterface<bool> {
protected:
    void AddComponents() override {
        root->AddComponent<fw::BaseComponent>();
        // The value true leaves out the resource manager and false leaves out the event component.
        if (GetParam()) root->AddComponent<fw::EventComponent>();
        else root->AddComponent<fw::ResourceComponent>();
        host = root->AddComponent<LuaComponent>();
    }
};

INSTANTIATE_TEST_SUITE_P(EventPoolOrResourceManager, WithoutAService, ::testing::Values(false, true));

TEST_P(WithoutAService, TheStartStopsBeforeSubscribingButTheMachineWorks) {
    EXPECT_EQ(Run("return require('rapidjson').encode({})")[0].AsString(), "{}");
    // Adding the missing service afterwards and filling the registry lets Fire work, but does not
    // repeat the start step, so the handler stays uncalled.
    if (GetParam()) root->AddComponent<fw::ResourceComponent>();
    else root->AddComponent<fw::EventComponent>();
    ClientApp::FillRegistry();
    Run("got = false ClientApp.Lua:Subscribe(1, function() got = true end) ClientApp.Lua:Fire(1, nil)");
    Step(2);
    EXPECT_FALSE(Global("got").AsBool());  // no dispatcher was subscribed
    EXPECT_EQ(fw::ReferencePool::UnusedCount<LuaEventArgs>(), 1);  // the record was still dispatched and returned
}

}  // namespace
}  // namespace vornel::game::test
