/*
 * Tests the desktop boot, in which ProcedurePCLua stores the listed script files in the Lua host
 * and then hands over to ProcedureLua, which runs main and calls its OnGameUpdate every frame.
 * DesktopBoot prepares a working folder and registers both procedures by name; its subclasses swap
 * in a failing main or the demo content. ScriptList calls the loader alone, and the last test
 * boots the same chain from a scene file. The working folder belongs to the whole process and the
 * scripts are found relative to it, so each setup changes it before the boot and restores it
 * afterwards.
 */
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "src/app/boot/ProcedureLua.h"
#include "src/app/boot/ProcedurePCLua.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::HasSubstr;

// The desktop boot: the procedure component enters ProcedurePCLua (both procedures made by name) in a working
// folder whose "LuaScripts" the test fills first.
class DesktopBoot : public LuaHostFixture {
protected:
    void TearDown() override {
        // Restored before the base teardown, since the folder would otherwise carry over into the
        // next test of the process.
        std::filesystem::current_path(cwd_);
        LuaHostFixture::TearDown();
    }

    // The order matters: scripts are written first, the old folder is saved before it is left, and
    // the Lua host is set up before the procedures that fill it. The entrance must be one of the
    // available names.
    void AddComponents() override {
        Prepare();
        cwd_ = std::filesystem::current_path();
        std::filesystem::create_directories(Path("work"));
        std::filesystem::current_path(Path("work"));
        LuaHostFixture::AddComponents();
        procedures = root->AddComponent<fw::ProcedureComponent>();
        procedures->SetAvailableProcedureTypeNames("ProcedurePCLua, ProcedureLua");
        procedures->SetEntranceProcedureTypeName("ProcedurePCLua");
    }

    // Writes the scripts of the working folder.
    virtual void Prepare() {
        // Paths in the list are relative to LuaScripts. The extension is dropped and slashes
        // become dots, so lib/util.bytes is stored, and required by main, as "lib.util".
        WriteFile("work/LuaScripts/prefileList.bytes", "main.bytes\nlib/util.bytes\n");
        WriteFile("work/LuaScripts/lib/util.bytes", "return { Twice = function(x) return 2 * x end }");
        // Each call appends one record. #updates is read before the record is stored, so the
        // second call sees 1 and stores twice = 2.
        WriteFile("work/LuaScripts/main.bytes", R"(
            local util = require("lib.util")
            updates = {}
            function OnGameUpdate(elapse, realElapse)
                updates[#updates + 1] = { elapse = elapse, real = realElapse, twice = util.Twice(#updates) }
            end
        )");
    }

    std::shared_ptr<fw::ProcedureComponent> procedures;
    std::filesystem::path cwd_;
};

TEST_F(DesktopBoot, LoadsTheListedScriptsThenStartsMainAndDrivesItEveryFrame) {
    auto pc = procedures->GetProcedure<ProcedurePCLua>();
    ASSERT_TRUE(pc);
    // Loading has finished during setup, before any frame has been stepped.
    EXPECT_TRUE(pc->isDone);
    EXPECT_EQ(host->ScriptCount(), 2u);
    EXPECT_TRUE(host->HasScripts("main"));
    EXPECT_TRUE(host->HasScripts("lib.util"));
    EXPECT_EQ(procedures->CurrentProcedure(), pc);

    // Half speed makes the two times differ: a 0.1 s frame must reach the script as 0.05 scaled
    // and 0.1 real, which shows that the arguments are not swapped.
    Time::SetTimeScale(0.5f);
    Step(1, 0.1f);  // the first per-frame hook changes to ProcedureLua, which starts main
    auto lua = procedures->GetProcedure<ProcedureLua>();
    EXPECT_EQ(procedures->CurrentProcedure(), lua);
    EXPECT_TRUE(lua->isDone);
    EXPECT_TRUE(lua->luaOnUpdate);
    // The table exists, so main has run, but the frame that changed the procedure does not call
    // the update as well.
    EXPECT_EQ(Run("return #updates")[0].AsInt(), 0);

    Step(2, 0.1f);
    auto r = Run("return #updates, updates[1].elapse, updates[1].real, updates[2].twice");
    EXPECT_EQ(r[0].AsInt(), 2);
    EXPECT_NEAR(r[1].AsFloat(), 0.05, 1e-6);
    EXPECT_NEAR(r[2].AsFloat(), 0.1, 1e-6);
    EXPECT_EQ(r[3].AsInt(), 2);
    EXPECT_TRUE(Run("return ProcedureLua().UseNative and ProcedurePCLua().UseNative")[0].AsBool());
}

class FailingMain : public DesktopBoot {
protected:
    // OnGameUpdate is defined before the error, so the function is there to be called. If called
    // stays unset, it is because the failed start blocks the updates.
    void Prepare() override {
        WriteFile("work/LuaScripts/prefileList.bytes", "main.bytes");
        WriteFile("work/LuaScripts/main.bytes", R"(
            function OnGameUpdate() called = true end
            local function start() error("cannot start") end
            start()
        )");
    }
};

TEST_F(FailingMain, TheErrorReachesTheFrameWithItsTracebackAndUpdatesNeverRun) {
    logs.clear();
    Step(3);
    auto lua = procedures->GetProcedure<ProcedureLua>();
    EXPECT_EQ(procedures->CurrentProcedure(), lua);
    EXPECT_FALSE(lua->isDone);
    EXPECT_TRUE(Global("called").IsNone());
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].type, LogType::Exception);
    EXPECT_THAT(logs[0].message, HasSubstr("Assets/Game/BuildResources/LuaScripts/main.bytes:3: cannot start"));
    EXPECT_THAT(logs[0].message, HasSubstr("stack traceback"));
}

TEST_F(FailingMain, EnteringTheLuaProcedureDirectlyThrowsTheLuaError) {
    ProcedureLua procedure;
    try {
        // Called outside the frame loop, so the error reaches the caller as a LuaError instead of
        // ending in the log. The scripts are those stored during the fixture's setup.
        procedure.OnEnter();
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("cannot start"));
        EXPECT_THAT(e.Traceback(), HasSubstr("in local 'start'"));
    }
    EXPECT_FALSE(procedure.isDone);
}

class ScriptList : public LuaHostFixture {};

TEST_F(ScriptList, StoresEachListedFileUnderItsScriptNameAndSkipsWhatIsNotAScript) {
    // Covers a Windows line end, an empty line, a backslash as separator and a file that does not
    // exist. Two of the three names can be loaded, so the result is 2.
    WriteFile("scripts/prefileList.bytes", "main.bytes\r\n\nui\\login.bytes\nmissing.bytes\n");
    WriteFile("scripts/main.bytes", "return 'main'");
    WriteFile("scripts/ui/login.bytes", "return 'login'");
    EXPECT_EQ(ProcedurePCLua::LoadScripts(Path("scripts") + "/"), 2);
    EXPECT_EQ(host->ScriptCount(), 2u);
    std::string name;
    // Returns the stored script and fills name with its asset path, in which the backslash of the
    // list has become a forward slash.
    ASSERT_NE(host->GetScripts("ui.login", name), nullptr);
    EXPECT_EQ(name, "Assets/Game/BuildResources/LuaScripts/ui/login.bytes");
    EXPECT_TRUE(host->HasScripts("main"));
    // A listed file that is missing is reported as an error but does not stop the others from
    // loading.
    EXPECT_TRUE(LoggedContaining(LogType::Error, "missing.bytes cannot be read"));
}

TEST_F(ScriptList, AMissingFolderOrListLoadsNothing) {
    EXPECT_EQ(ProcedurePCLua::LoadScripts(Path("nowhere") + "/"), 0);
    // The folder holds a script but no list. Since the list decides what is loaded, the script is
    // ignored.
    WriteFile("empty/main.bytes", "return 1");
    EXPECT_EQ(ProcedurePCLua::LoadScripts(Path("empty") + "/"), 0);
    EXPECT_EQ(host->ScriptCount(), 0u);
}

// The demo content as the runner boots it: the sample folder is the working folder and holds the resources.
class DemoContent : public DesktopBoot {
protected:
    // Writes nothing, as the scripts come from the source tree. Without the environment variable
    // the root is found from this file's path: tests/lua/../.. leads back to it.
    void Prepare() override {
        const char* source = std::getenv("VORNEL_SOURCE_DIR");
        const auto root =
            source ? std::filesystem::path(source) : std::filesystem::path(__FILE__).parent_path() / "../..";
        demo_ = (root / "samples/demo").lexically_normal().generic_string();
        Application::SetResourcesPath((root / "resources").lexically_normal().generic_string());
    }
    void AddComponents() override {
        Prepare();
        cwd_ = std::filesystem::current_path();
        // The desktop entrance reads the plain scripts below the working folder.
        std::filesystem::current_path(demo_ + "/Assets/Game/BuildResources");
        // Calls the host fixture directly, because DesktopBoot's version would move to its own
        // work folder. The inherited TearDown still needs cwd_, so it is saved here too.
        LuaHostFixture::AddComponents();
        procedures = root->AddComponent<fw::ProcedureComponent>();
        // The names are separated by a space here and by a comma in DesktopBoot; both forms are
        // accepted.
        procedures->SetAvailableProcedureTypeNames("ProcedurePCLua ProcedureLua");
        procedures->SetEntranceProcedureTypeName("ProcedurePCLua");
        // The language has to be set before Load, as the demo's output is expected in English.
        ClientApp::systemLanguage = "English";
        Lang::Load();
    }

    std::string demo_;
};

TEST_F(DemoContent, RunsTheDemoScripts) {
    // 120 frames at 60 per second are two seconds, enough for the 100 ms timer and for the line
    // printed at frame 90.
    Step(120, 1.0f / 60);
    EXPECT_EQ(host->ScriptCount(), 10u);
    EXPECT_TRUE(procedures->GetProcedure<ProcedureLua>()->isDone);
    EXPECT_TRUE(LoggedContaining(LogType::Log, "demo event received: {\"frame\":0,\"greeting\":\"hello\"}"));
    EXPECT_TRUE(Logged(LogType::Log, "[English] Unpacking resources"));
    EXPECT_TRUE(Logged(LogType::Log,
                       "The installation package is 128.000MB and will be downloaded over the mobile network."));
    EXPECT_TRUE(Logged(LogType::Log, "timer 1 fired after 100 ms"));
    EXPECT_TRUE(LoggedContaining(LogType::Log, "frame 90,"));
    // An exception inside a frame ends up in the log and does not fail the test by itself, so the
    // whole log is searched.
    for (const auto& e : logs) EXPECT_NE(e.type, LogType::Exception) << e.message;
}

TEST_F(DemoContent, EveryLanguageHasTheTextsTheRuntimeUses) {
    for (const char* language : {"ChineseSimplified", "English"}) {
        // The files are read by name and passed to LoadText, so the check does not depend on the
        // current system language.
        auto text = FileUtil::ReadAllText(Application::ResourcesPath() + "/Lang/" + language + ".json");
        ASSERT_TRUE(text) << language;
        ASSERT_TRUE(Lang::LoadText(*text)) << language;
        for (int id = 1000; id <= 1012; ++id) EXPECT_NE(Lang::GetLang(std::to_string(id), "x"), "") << language << id;
        for (int id = 2000; id <= 2013; ++id) EXPECT_NE(Lang::GetLang(std::to_string(id), "x"), "") << language << id;
    }
}

// The procedures and the Lua host as a start scene names them.
TEST(StartScene, CreatesTheLuaHostAndTheDesktopBootByName) {
    // Puts the process-wide state back however the test ends.
    struct Restore {
        std::filesystem::path cwd = std::filesystem::current_path();
        // Runs on an early return from a failed ASSERT as well. The working folder is left before
        // it is deleted.
        ~Restore() {
            std::filesystem::current_path(cwd);
            std::filesystem::remove_all(cwd / "lua_tmp" / "StartScene");
            EngineLog::RestoreDefaultSink();
            ClientApp::ResetStatics();
            Application::Reset();
        }
    } restore;
    // The scene refers to its components and procedures by name, so the types must be registered
    // before the engine starts.
    RegisterBootTypes();
    ClientApp::ResetStatics();
    const auto dir = restore.cwd / "lua_tmp" / "StartScene";
    // Clears what an interrupted earlier run may have left, so old scripts cannot take part.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(FileUtil::WriteAllText((dir / "LuaScripts/prefileList.bytes").string(), "main.bytes"));
    ASSERT_TRUE(FileUtil::WriteAllText((dir / "LuaScripts/main.bytes").string(),
                                       "frames = 0 function OnGameUpdate() frames = frames + 1 end"));
    ASSERT_TRUE(FileUtil::WriteAllText((dir / "Assets/Game/Start.scn").string(), R"({"objects": [{
        "name": "Framework",
        "components": [
            {"type": "BaseComponent"}, {"type": "EventComponent"}, {"type": "TimerComponent"},
            {"type": "LuaComponent"},
            {"type": "ProcedureComponent", "fields": {"AvailableProcedureTypeNames": "ProcedurePCLua ProcedureLua",
                                                      "EntranceProcedureTypeName": "ProcedurePCLua"}},
            {"type": "ClientApp"}
        ]}]})"));
    // Reset comes before the paths are set, as it would otherwise discard them.
    Application::Reset();
    Application::SetContentPath(dir.string());
    Application::SetPersistentDataPath((dir / "data").string());
    std::filesystem::current_path(dir);
    EngineLog::SetSink({});
    {
        // The inner block destroys the engine before Restore deletes the folder and resets the
        // statics.
        Engine engine;
        ASSERT_TRUE(engine.Start("Assets/Game/Start.scn"));
        for (int i = 0; i < 5; ++i) engine.Step(0.02f);
        auto host = ClientApp::Lua.Lock();
        ASSERT_TRUE(host);
        // Two of the five steps pass before main's first update, which leaves three calls of
        // OnGameUpdate.
        EXPECT_EQ(host->Env()->Globals().RawGet("frames").AsInt(), 3);
    }
}

}  // namespace
}  // namespace vornel::game::test
