/*
 * Calls RunCommand in the test process and checks its status: 0 for a finished run, 1 for an error
 * raised during the run, 2 for options or content it cannot use. Stepped builds the base options,
 * which the tests alter before the call. Effects are read back from Application, RuntimeConfig,
 * CryptUtility, stderr and the engine log; that state is shared by the process, so the fixture
 * resets it between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "tools/vornel/RunCommand.h"

namespace vornel::tools {
namespace {

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the variable, samples/demo must lie under the working directory.
        const char* src = std::getenv("VORNEL_SOURCE_DIR");
        source_ = src ? src : ".";
        // One folder per test and process: ctest runs tests in parallel.
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        cwd_ = std::filesystem::current_path();
        Application::Reset();
    }
    void TearDown() override {
        game::RuntimeConfig::Current().Reset();
        game::CryptUtility::ResetKeys();
        // Going back comes before the delete, so the process does not stand in a folder that is
        // being removed.
        std::filesystem::current_path(cwd_);
        std::filesystem::remove_all(dir_);
        Application::Reset();
    }
    // A fixed step makes runs independent of the clock: 60 frames of 1/60 s are one simulated
    // second. The data folder lies under dir_ and goes away with it.
    RunOptions Stepped(int frames) {
        RunOptions o;
        o.content = source_ + "/samples/demo";
        o.data = (dir_ / "data").string();
        o.frames = frames;
        o.dt = 1.0f / 60;
        o.quiet = true;
        return o;
    }

    std::string source_;
    std::filesystem::path dir_, cwd_;
};

TEST_F(RunCommandTest, RunsTheDemoForTheGivenFrames) { EXPECT_EQ(RunCommand(Stepped(60)), 0); }

TEST_F(RunCommandTest, MissingContentOrSceneIsAnError) {
    // The first run names a folder that does not exist. The second has a folder with a valid
    // scene, but under a name other than the start scene's.
    RunOptions o = Stepped(1);
    o.content = (dir_ / "nowhere").string();
    EXPECT_EQ(RunCommand(o), 2);
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "content/Assets/Game/Other.scn").string(), R"({"objects": []})"));
    o.content = (dir_ / "content").string();
    EXPECT_EQ(RunCommand(o), 2);
}

// The scene itself loads; the procedure name without a type fails later, inside the component,
// hence 1 and not 2.
TEST_F(RunCommandTest, AnErrorInAComponentStopsTheRunWithStatusOne) {
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "content/Assets/Game/Start.scn").string(),
                                       R"({"objects": [{"name": "a", "components": [{"type": "ProcedureComponent",
                                          "fields": {"EntranceProcedureTypeName": "NoSuchProcedure"}}]}]})"));
    RunOptions o = Stepped(10);
    o.content = (dir_ / "content").string();
    EXPECT_EQ(RunCommand(o), 1);
}

TEST_F(RunCommandTest, ConfigurationFileAndSettingsApplyInOrder) {
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "dev.json").string(),
                                       R"({"appVersion": "2.0.0", "scriptKey": "0123456789abcdef"})"));
    RunOptions o = Stepped(2);
    o.config = (dir_ / "dev.json").string();
    // Settings apply after the file: appVersion goes from 2.0.0 to 2.1.0, while scriptKey, which
    // the file alone sets, stays.
    o.settings = {"appVersion=2.1.0"};
    ASSERT_EQ(RunCommand(o), 0);
    EXPECT_EQ(Application::Version(), "2.1.0");
    EXPECT_EQ(game::CryptUtility::ABPassWord, "0123456789abcdef");
    EXPECT_EQ(game::RuntimeConfig::Current().Get("appVersion"), "2.1.0");
}

TEST_F(RunCommandTest, BadConfigurationIsABadOptionAndNeverShowsAKey) {
    // One capture spans the three runs, so the messages are checked together at the end. The text
    // must name the refused key but not repeat its value.
    testing::internal::CaptureStderr();
    RunOptions o = Stepped(1);
    o.settings = {"netMsgKey=tooShortSecret"};
    EXPECT_EQ(RunCommand(o), 2);
    o.settings = {"noSuchKey=1"};
    EXPECT_EQ(RunCommand(o), 2);
    // Cleared so that the missing file is the sole reason for the third refusal.
    o.settings = {};
    o.config = (dir_ / "missing.json").string();
    EXPECT_EQ(RunCommand(o), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("netMsgKey"), std::string::npos) << err;
    EXPECT_NE(err.find("noSuchKey"), std::string::npos) << err;
    EXPECT_NE(err.find("missing.json"), std::string::npos) << err;
    EXPECT_EQ(err.find("tooShortSecret"), std::string::npos) << err;
}

// On Android the funnel runs through the simulated SDK, which logs every call it receives.
TEST_F(RunCommandTest, TheFunnelReachesTheSimulatedSdkOnAndroid) {
    std::vector<std::string> lines;
    auto watch = EngineLog::Subscribe(
        [&lines](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    RunOptions o = Stepped(60);
    o.dt.reset();  // real time: the preload's files are read on worker threads, which stepped frames do not wait for
    o.platform = "Android";
    // From the launch on (the splash alone takes 4 s), agreeing to the user agreement the launch asks for.
    o.entrance = "ProcedureLaunch";
    o.answer = "agree";
    EXPECT_EQ(RunCommand(o), 0);
    // The subscriber writes to lines by reference, so it must be gone before lines goes out of
    // scope.
    EngineLog::Unsubscribe(watch);
    auto logged = [&lines](const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("110000::GAME_CLIENT_LAUNCH"));
    EXPECT_TRUE(logged("211000::GAME_CLIENT_INIT_START"));
    EXPECT_TRUE(logged("211001::GAME_CLIENT_INIT_END"));
    EXPECT_TRUE(logged("GAME_CLIENT_UPDATE_BEGIN_PROLOAD"));
    EXPECT_TRUE(logged("314001::GAME_CLIENT_UPDATE_END_PROLOAD"));
}

}  // namespace
}  // namespace vornel::tools
