#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "tools/vornel/RunCommand.h"

namespace vornel::tools {
namespace {

class RunCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        std::filesystem::current_path(cwd_);
        std::filesystem::remove_all(dir_);
        Application::Reset();
    }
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
    RunOptions o = Stepped(1);
    o.content = (dir_ / "nowhere").string();
    EXPECT_EQ(RunCommand(o), 2);
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "content/Assets/Game/Other.scn").string(), R"({"objects": []})"));
    o.content = (dir_ / "content").string();
    EXPECT_EQ(RunCommand(o), 2);
}

TEST_F(RunCommandTest, AnErrorInAComponentStopsTheRunWithStatusOne) {
    ASSERT_TRUE(FileUtil::WriteAllText((dir_ / "content/Assets/Game/Start.scn").string(),
                                       R"({"objects": [{"name": "a", "components": [{"type": "ProcedureComponent",
                                          "fields": {"EntranceProcedureTypeName": "NoSuchProcedure"}}]}]})"));
    RunOptions o = Stepped(10);
    o.content = (dir_ / "content").string();
    EXPECT_EQ(RunCommand(o), 1);
}

}  // namespace
}  // namespace vornel::tools
