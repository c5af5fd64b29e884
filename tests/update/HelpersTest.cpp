/*
 * Pins the small rules the update steps rely on: size texts, dotted versions, percent rounding,
 * splitting, package file names and the configuration keys for updates. The functions are called
 * directly, without a server or a running procedure. Most tests walk a table of inputs and
 * expected results and stream the input into the failure message, so a failing row names itself.
 * Refused input counts as much as accepted input here, since the tables fix where each range ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/update/HotUpdateUtility.h"
#include "src/hotupdate/update/ProcedureInstall.h"
#include "src/hotupdate/update/ProcedureRequestVersionInfo.h"
#include "src/util/MathUtillty.h"

namespace vornel::game {
namespace {

TEST(SizeStringTest, BytesUpTo1024ThenKilobytesThenMegabytes) {
    // The sizes are floats, which shows in the largest row: 5e12 / 1048576 is about 4768371.58,
    // but floats of that size lie 0.5 apart, so the text ends in .500.
    const std::vector<std::pair<float, std::string>> cases{
        {0, "0B"},
        {1, "1B"},
        {1023.5f, "1023.5B"},
        {1024, "1024B"},
        {1025, "1.001KB"},
        {1088, "1.063KB"},  // 1.0625: halves round away from zero
        {2048, "2.000KB"},
        {1048576, "1024.000KB"},
        {1048577, "1.000MB"},
        {3 * 1024 * 1024, "3.000MB"},
        {11534336, "11.000MB"},
        {5e12f, "4768371.500MB"},
        {-5, "-5B"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(MathUtillty::GetSizeString(bytes), text) << bytes;
}

// A version has two to four parts made of digits alone, each at most 2147483647. The canonical
// form drops leading zeros, so 01.002 becomes 1.2.
TEST(VersionTextTest, ParsesComparesAndWritesDottedVersions) {
    using P = ProcedureRequestVersionInfo;
    struct Case {
        std::string text;
        std::string canonical;  // "" = not a version
    };
    const std::vector<Case> cases{
        {"1.0", "1.0"},        {"1.0.5", "1.0.5"},   {"01.002.0003.4", "1.2.3.4"}, {"2147483647.0", "2147483647.0"},
        {"1", ""},             {"1.2.3.4.5", ""},    {"1..2", ""},                 {"1.2.", ""},
        {".1.2", ""},          {"1.-2", ""},         {"1.2a", ""},                 {"1.+2", ""},
        {"2147483648.0", ""},  {"", ""},             {" 1.2", ""},
    };
    for (const auto& c : cases) {
        const auto v = P::ParseVersion(c.text);
        EXPECT_EQ(v ? P::CanonicalVersion(*v) : "", c.canonical) << c.text;
    }
    // Both texts must parse, because the results are dereferenced without a check.
    auto compare = [](const std::string& a, const std::string& b) {
        return P::CompareVersions(*P::ParseVersion(a), *P::ParseVersion(b));
    };
    // Missing parts are not filled with zeros: when the shared parts are equal, the version with
    // fewer parts is the smaller one.
    EXPECT_LT(compare("1.2", "1.2.0"), 0);
    EXPECT_GT(compare("1.2.0", "1.2"), 0);
    EXPECT_EQ(compare("1.02.3", "1.2.3"), 0);
    // Parts compare as numbers, so 9 is below 10; compared as text, 1.10 would come first.
    EXPECT_LT(compare("1.9.9", "1.10"), 0);
    EXPECT_GT(compare("2.0", "1.99.99.99"), 0);
    EXPECT_LT(compare("1.0.5", "1.0.5.0"), 0);
}

TEST(HotUpdateUtilityTest, PercentRoundsHalvesToEvenAndSplitKeepsEmptyPieces) {
    EXPECT_EQ(HotUpdateUtility::Percent(95, 1000), 10);   // 9.5
    EXPECT_EQ(HotUpdateUtility::Percent(125, 1000), 12);  // 12.5
    EXPECT_EQ(HotUpdateUtility::Percent(135, 1000), 14);  // 13.5
    // A total of zero or less gives 0 percent instead of a division.
    EXPECT_EQ(HotUpdateUtility::Percent(1, 0), 0);
    EXPECT_EQ(HotUpdateUtility::Percent(0, -3), 0);
    // The piece count is the separator count plus one, so a trailing separator adds an empty piece
    // and an empty text gives one.
    EXPECT_EQ(HotUpdateUtility::Split("1.0.6|", '|'), (std::vector<std::string>{"1.0.6", ""}));
    EXPECT_EQ(HotUpdateUtility::Split("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(HotUpdateUtility::Split("a#b##c", '#'), (std::vector<std::string>{"a", "b", "", "c"}));
    // Ticks count from the first day of year 1: the Unix epoch is 621355968000000000, and today is later.
    EXPECT_GT(HotUpdateUtility::LocalTicks(), 621355968000000000 + 1600000000LL * 10000000);
}

// The name becomes the last part of a path in the read-write folder, so separators and dot names
// must be refused. A # would also clash with the separator of the package description.
TEST(PackageNameTest, OnlyPlainFileNamesAreAccepted) {
    const std::vector<std::string> good{"pkg.zip", "base-3_full.zip", "a"};
    for (const auto& name : good) EXPECT_TRUE(ProcedureInstall::IsPackageFileName(name)) << name;
    const std::vector<std::string> bad{"",        ".",         "..",         "../pkg.zip", "dir/pkg.zip", "c:\\pkg.zip",
                                       "p k.zip", "pkg.zip?x", "pkg%2e.zip", "pkg#.zip",   "pkg\n.zip",   "pkg\x7f"};
    for (const auto& name : bad) EXPECT_FALSE(ProcedureInstall::IsPackageFileName(name)) << name;
}

TEST(UpdateSettingsTest, TheUpdateKeysHaveDefaultsAndRefuseBadValues) {
    RuntimeConfig config;
    EXPECT_EQ(config.GetList(RuntimeConfig::ResourceServerUrls), (std::vector<std::string>{"http://127.0.0.1:8090/tev"}));
    EXPECT_EQ(config.GetInt(RuntimeConfig::DownloadRetries), 3);
    EXPECT_EQ(config.GetInt(RuntimeConfig::DownloadAgents), 3);
    EXPECT_FALSE(config.GetBool(RuntimeConfig::InstallPackage));
    std::string error;
    // Blanks around the items are trimmed, the empty item after the last comma is dropped, and the
    // new list replaces the default instead of extending it.
    ASSERT_TRUE(config.SetAssignment("resourceServerUrls= http://a.example/tev , https://b.example/tev,", error)) << error;
    EXPECT_EQ(config.GetList(RuntimeConfig::ResourceServerUrls),
              (std::vector<std::string>{"http://a.example/tev", "https://b.example/tev"}));
    // Numbers and booleans arrive as JSON strings. 0 retries and 64 agents are the inclusive ends
    // of their ranges; the table below steps just past them.
    ASSERT_TRUE(config.LoadText(R"({"downloadRetries": "0", "downloadAgents": "64", "installPackage": "true"})", "x.json",
                                error))
        << error;
    EXPECT_EQ(config.GetInt(RuntimeConfig::DownloadRetries), 0);
    EXPECT_EQ(config.GetInt(RuntimeConfig::DownloadAgents), 64);
    EXPECT_TRUE(config.GetBool(RuntimeConfig::InstallPackage));

    struct Case {
        std::string assignment;
        std::string message;
    };
    const std::vector<Case> cases{
        {"resourceServerUrls=", "at least one"},
        {"resourceServerUrls=http://a/tev,ftp://b/tev", "http:// or https://"},
        {"downloadRetries=-1", "0 to 100"},
        {"downloadRetries=101", "0 to 100"},
        {"downloadRetries=two", "0 to 100"},
        {"downloadAgents=0", "1 to 64"},
        {"downloadAgents=65", "1 to 64"},
        {"installPackage=yes", "true or false"},
        {"appVersion=1.0.x", "dot-separated"},
        {"appVersion=1", "dot-separated"},
    };
    for (const auto& c : cases) {
        // A fresh configuration for each row keeps one assignment from affecting the next.
        RuntimeConfig fresh;
        EXPECT_FALSE(fresh.SetAssignment(c.assignment, error)) << c.assignment;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.assignment << ": " << error;
    }
    EXPECT_TRUE(config.SetAssignment("appVersion=1.2.3.4", error)) << error;
}

}  // namespace
}  // namespace vornel::game
