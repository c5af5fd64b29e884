/*
 * Runs the program's `run` and `pack` commands on the demo content and judges them by exit status,
 * output text and files written. The boot tests use a fixed number of frames, so a boot that waits
 * behind a box still ends. State passes from one run to the next through the data folder: where a
 * test runs twice on the same folder, the second run shows what the first one stored. The pack
 * test compares whole output trees byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/FileUtil.h"
#include "tests/e2e/CommandRun.h"

namespace vornel::e2e {
namespace {

namespace fs = std::filesystem;

// Stepped runs: long enough for the 4 s splash, the launch and the preload, quick in wall time.
const std::vector<std::string> kStepped{"--frames", "1000", "--dt", "0.02"};

// Puts the test's own options between the command and the shared ones. An empty list means that no
// answer is given to any box. The 1000 frames of 0.02 s add up to 20 s of program time.
std::vector<std::string> Args(std::initializer_list<std::string> first, const std::string& data) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), first.begin(), first.end());
    args.insert(args.end(), {"--data", data});
    args.insert(args.end(), kStepped.begin(), kStepped.end());
    return args;
}

// The demo logs at the end of a run how often "OnGameUpdate" ran since the main script started.
void ExpectUpdatedEveryFrame(const CommandResult& r) {
    std::smatch m;
    // A failed ASSERT leaves only this function, so the calling test goes on. The matches in `m`
    // point into r.output, which has to stay alive while they are read.
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("OnGameUpdate ran (\\d+) times in (\\d+) frames")))
        << r.output;
    // Rules out "0 times in 0 frames", which the equality below would accept.
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_EQ(m[1], m[2]);
}

std::string DemoSource() { return SourceDir() + "/samples/demo"; }

TEST(BootEndToEnd, EveryConfigurationReachesTheMainScriptAndUpdatesEveryFrame) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
    };
    const std::string scripts = DemoSource() + "/Assets/Game/BuildResources";
    const std::vector<Case> cases = {
        {"package (default)", {"--answer", "agree"}},
        {"editor", {"--mode", "editor", "--answer", "agree"}},
        {"pc", {"--mode", "editor", "--content", DemoSource(), "--entrance", "pc", "--workdir", scripts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchFolder data(std::string("config-") + c.label[0]);
        // Assembled here because Args takes an initializer list and cannot accept the vector of
        // options held in a case.
        std::vector<std::string> args{"run"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--data", data.Path()});
        args.insert(args.end(), kStepped.begin(), kStepped.end());
        const CommandResult r = RunCommand(args);
        // EXPECT lets the remaining configurations run after one has failed.
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(r.Contains("demo event received: {\"frame\":0,\"greeting\":\"hello\"}")) << r.output;
        ExpectUpdatedEveryFrame(r);
    }
}

TEST(BootEndToEnd, TheFirstStartStoresTheLanguageAndTheSecondReadsIt) {
    ScratchFolder data("language");
    const CommandResult first = RunCommand(Args({"--answer", "agree"}, data.Path()));
    // The number in front tells the two paths apart: 2 when the language is first stored, 1 when
    // it is read back.
    EXPECT_TRUE(first.Contains("2 Current Language is : ChineseSimplified")) << first.output;
    const CommandResult second = RunCommand(Args({}, data.Path()));
    EXPECT_TRUE(second.Contains("1 Current Language is : ChineseSimplified")) << second.output;
    // The second run must not go through the storing path again.
    EXPECT_FALSE(second.Contains("2 Current Language is : "));
}

TEST(BootEndToEnd, RefusingTheAgreementQuitsAndAsksAgainNextTime) {
    ScratchFolder data("refuse");
    const CommandResult refused = RunCommand(Args({"--answer", "refuse"}, data.Path()));
    // Refusing is a regular way to leave the program, so the status is 0.
    EXPECT_EQ(refused.status, 0) << refused.output;
    EXPECT_TRUE(refused.Contains("answer: refuse (policy)")) << refused.output;
    EXPECT_TRUE(refused.Contains("不同意"));
    // The demo logs this line only once its main script has started, so its absence shows that the
    // boot stopped earlier.
    EXPECT_FALSE(refused.Contains("OnGameUpdate ran"));
    // Nothing was stored: without an answer the next start waits behind the same box.
    const CommandResult again = RunCommand(Args({}, data.Path()));
    // The run ends normally while the box is still open, because its frames are used up.
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(again.Contains("screen: box: 用户协议与隐私政策")) << again.output;
    EXPECT_FALSE(again.Contains("OnGameUpdate ran"));
}

TEST(BootEndToEnd, AgreeingIsStoredAndTheBootGoesOn) {
    ScratchFolder data("agree");
    const CommandResult agreed = RunCommand(Args({"--answer", "agree"}, data.Path()));
    EXPECT_TRUE(agreed.Contains("answer: agree (policy)")) << agreed.output;
    ExpectUpdatedEveryFrame(agreed);
    // No answer is passed this time, so a box that came up again would hold the boot and the
    // update check would fail too.
    const CommandResult next = RunCommand(Args({}, data.Path()));
    EXPECT_FALSE(next.Contains("screen: box:")) << next.output;
    ExpectUpdatedEveryFrame(next);
}

TEST(BootEndToEnd, WithoutANetworkTheBootWaitsBehindTheNoticeBox) {
    ScratchFolder data("offline");
    // Agreement is given in advance, so the policy box cannot be what holds the boot here.
    const CommandResult r = RunCommand(Args({"--network", "none", "--answer", "agree"}, data.Path()));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.Contains("screen: box: 网络连接不可用，请检查网络后重试。")) << r.output;
    EXPECT_FALSE(r.Contains("screen: version:"));
    EXPECT_FALSE(r.Contains("OnGameUpdate ran"));
}

TEST(BootEndToEnd, EditorAndPackagePathsShowTheirVersions) {
    ScratchFolder data("versions");
    const CommandResult package = RunCommand(Args({"--answer", "agree", "--app-version", "1.2.3"}, data.Path()));
    // The package path writes the version with underscores. The line break in the searched text
    // makes sure that nothing follows the 3.
    EXPECT_TRUE(package.Contains("screen: version: ver.1_2_3\n")) << package.output;
    // Uses the same data folder, where the first run's agreement is already stored, so the order
    // of the two runs matters.
    const CommandResult editor = RunCommand(Args({"--mode", "editor", "--app-version", "1.2.3"}, data.Path()));
    // The editor path keeps the dots and adds one more part, of which the pattern requires only
    // that it is not empty and has no spaces.
    EXPECT_TRUE(std::regex_search(editor.output, std::regex("screen: version: ver\\.1\\.2\\.3\\.\\S+\n")))
        << editor.output;
}

TEST(BootEndToEnd, AnUnknownResourceModeStaysInTheLaunchStep) {
    ScratchFolder dir("unknown-mode");
    // Works on a copy because the scene file is edited below and the other tests read the original
    // sample.
    fs::copy(DemoSource(), dir / "content", fs::copy_options::recursive);
    const std::string scene = dir / "content/Assets/Game/Start.scn";
    // A scene that cannot be read becomes "", and the search below then fails the test.
    std::string text = FileUtil::ReadAllText(scene).value_or("");
    // The left-hand texts must match the scene file character for character, spacing included.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {R"({"type": "BaseComponent", "fields": {"EditorResourceMode": true}})",
         R"({"type": "BaseComponent", "fields": {"EditorResourceMode": false}})"},
        {R"({"type": "ResourceComponent", "fields": {"EditorResourceMode": true}})",
         R"({"type": "ResourceComponent", "fields": {"EditorResourceMode": false, "ResourceMode": "Unspecified"}})"},
    };
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        // Without this check a changed scene layout would leave the mode as it was, and the test
        // would run on the wrong configuration.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    ASSERT_TRUE(FileUtil::WriteAllText(scene, text));
    const CommandResult r = RunCommand(Args({"--content", dir / "content", "--answer", "agree"}, dir / "data"));
    EXPECT_EQ(r.status, 0) << r.output;
    // Shows that the boot got past the policy box, so the missing lines below come from a later
    // step.
    EXPECT_TRUE(r.Contains("answer: agree (policy)")) << r.output;
    EXPECT_FALSE(r.Contains("screen: version:")) << r.output;
    EXPECT_FALSE(r.Contains("OnGameUpdate ran"));
}

// Every file below `root`, by relative name, with its bytes.
std::vector<std::pair<std::string, std::string>> Tree(const std::string& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.emplace_back(fs::relative(e.path(), root).string(), FileUtil::ReadAllText(e.path().string()).value_or(""));
    // The order of directory iteration is unspecified, so sorting is what makes two trees
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PackEndToEnd, PackingTwiceGivesTheSameBytesAndABrokenScriptFailsNamingIt) {
    ScratchFolder dir("pack");
    ASSERT_EQ(RunCommand({"pack", DemoSource(), dir / "one"}).status, 0);
    ASSERT_EQ(RunCommand({"pack", DemoSource(), dir / "two"}).status, 0);
    const auto one = Tree(dir / "one");
    // Two empty trees would also be equal, so the output must contain something.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, Tree(dir / "two"));

    fs::copy(DemoSource(), dir / "src", fs::copy_options::recursive);
    // The stray `=` stands on the second line of the script, hence the ":2:" expected in the
    // message.
    ASSERT_TRUE(FileUtil::WriteAllText(dir / "src/Assets/Game/BuildResources/LuaScripts/demo/broken.bytes",
                                       "local x = \n  = 2\n"));
    // Packs into the folder that already holds a good package, to show below that a failed run
    // leaves it as it was.
    const CommandResult broken = RunCommand({"pack", dir / "src", dir / "one"});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.Contains("Assets/Game/BuildResources/LuaScripts/demo/broken.bytes:2:")) << broken.output;
    EXPECT_EQ(Tree(dir / "one"), one);
}

}  // namespace
}  // namespace vornel::e2e
