/*
 * Checks how ParseRunOptions turns an argument list into RunOptions. A refusal is an empty
 * optional with a message in error. The tests create none of the files they name, so parsing has
 * to work on the text alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vornel/RunOptions.h"

namespace vornel::tools {
namespace {

TEST(RunOptions, ParsesEveryOption) {
    std::string error;
    auto o = ParseRunOptions({"--content", "c", "--resources", "r", "--data", "d", "--workdir", "w", "--scene", "s.scn",
                              "--entrance", "pc", "--platform", "Android", "--frames", "60", "--dt", "0.02",
                              "--resolution", "2560x1440", "-q"},
                             error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->content, "c");
    EXPECT_EQ(o->resources, "r");
    EXPECT_EQ(o->data, "d");
    EXPECT_EQ(o->workdir, "w");
    EXPECT_EQ(o->startScene, "s.scn");
    EXPECT_EQ(o->entrance, "pc");
    EXPECT_EQ(o->platform, "Android");
    EXPECT_EQ(o->frames, 60);
    // dt is optional, so its presence is asserted before it is read.
    ASSERT_TRUE(o->dt);
    EXPECT_FLOAT_EQ(*o->dt, 0.02f);
    EXPECT_EQ(o->width, 2560);
    EXPECT_EQ(o->height, 1440);
    EXPECT_TRUE(o->quiet);
    // A short name maps to a procedure type; a full type name passes through unchanged.
    EXPECT_EQ(EntranceTypeName("pc"), "ProcedurePCLua");
    EXPECT_EQ(EntranceTypeName("ProcedureLua"), "ProcedureLua");
}

TEST(RunOptions, ParsesBootAndPresentationOptions) {
    std::string error;
    auto o = ParseRunOptions({"--mode", "package", "--fps", "30", "--network", "carrier", "--app-version", "1.2.3",
                              "--answer", "agree", "--screenshot-dir", "shots", "--screenshot-every", "50"},
                             error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, "package");
    ASSERT_TRUE(o->fps);
    EXPECT_EQ(*o->fps, 30);
    EXPECT_EQ(o->network, "carrier");
    // --app-version is stored as an appVersion setting, in the same list that --set fills.
    EXPECT_EQ(o->settings, (std::vector<std::string>{"appVersion=1.2.3"}));
    EXPECT_EQ(o->answer, "agree");
    EXPECT_EQ(o->screenshotDir, "shots");
    EXPECT_EQ(o->screenshotEvery, 50);
}

// Repeated keys are neither merged nor refused. Both entries stay, so applying them in order ends
// at 1.3.
TEST(RunOptions, ConfigurationOptionsKeepTheirOrder) {
    std::string error;
    auto o = ParseRunOptions({"--config", "dev.json", "--set", "appVersion=1.2", "--set", "appVersion=1.3"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->config, "dev.json");
    EXPECT_EQ(o->settings, (std::vector<std::string>{"appVersion=1.2", "appVersion=1.3"}));
    EXPECT_EQ(EntranceTypeName("preload"), "ProcedurePreLoad");
}

TEST(RunOptions, RejectsBadValues) {
    // Some cases are less plain than others. "nan" compares false with any number, so a check for
    // dt <= 0 alone would let it through. "0x10" has the right shape but a width of 0. The
    // interval 10 is a good number, refused here because no --screenshot-dir goes with it; the
    // test above accepts 50 with one.
    const std::vector<std::vector<std::string>> bad{
        {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--dt", "0"}, {"--dt", "abc"}, {"--dt", "nan"},
        {"--resolution", "100"}, {"--resolution", "0x10"}, {"--bogus"}, {"--set"}, {"--set", "novalue"},
        {"--set", "=x"}, {"--config"}, {"--mode", "cloud"}, {"--fps", "0"}, {"--fps", "fast"},
        {"--network", "5g"}, {"--answer", "maybe"}, {"--screenshot-every", "0"}, {"--screenshot-every", "10"},
        {"--app-version"},
    };
    for (const auto& args : bad) {
        // A new string for each case, so an earlier message cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(ParseRunOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(RunOptions, HelpNamesEveryOption) {
    const std::string usage = RunUsage();
    // The list is kept by hand and also holds setting names and the examples heading; a new option
    // needs an entry here.
    for (const char* option : {"--content", "--resources", "--data", "--workdir", "--scene", "--entrance", "--platform",
                               "--resolution", "--frames", "--dt", "--quiet", "--help", "--config", "--set", "--mode", "--fps",
                               "--network", "--app-version", "--answer", "--screenshot-dir", "--screenshot-every", "--keys",
                               "versionServiceUrl", "scriptKey", "deviceId", "Examples:"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vornel::tools
