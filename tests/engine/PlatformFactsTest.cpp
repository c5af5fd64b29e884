/*
 * Exercises the engine's static facts: platform, version and paths, screen, device and graphics
 * settings. Most tests write a fact through its setter and read it back through the matching
 * getter. Others replace the fixture's engine, or call Application::Reset, and check that the
 * starting values return. The last one feeds sample text straight to the functions that parse
 * system files, so its results do not depend on the machine.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/engine/Device.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/Screen.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

class PlatformFactsTest : public EngineTest {};

TEST_F(PlatformFactsTest, PlatformNamesAndEditorFlag) {
    struct Case {
        RuntimePlatform platform;
        const char* name;
        bool editor;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, "Android", false},          {RuntimePlatform::IPhonePlayer, "IPhonePlayer", false},
        {RuntimePlatform::WindowsPlayer, "WindowsPlayer", false}, {RuntimePlatform::WindowsEditor, "WindowsEditor", true},
        {RuntimePlatform::OSXEditor, "OSXEditor", true},       {RuntimePlatform::OSXPlayer, "OSXPlayer", false},
        {RuntimePlatform::LinuxPlayer, "LinuxPlayer", false},  {RuntimePlatform::LinuxEditor, "LinuxEditor", true},
    };
    for (const auto& c : cases) {
        Application::SetPlatform(c.platform);
        EXPECT_EQ(Application::PlatformName(), c.name);
        EXPECT_EQ(Application::IsEditor(), c.editor) << c.name;
        RuntimePlatform parsed{};
        // Parsing the name back checks the mapping in both directions. ASSERT stops here on an
        // unknown name, since `parsed` would then hold nothing worth comparing.
        ASSERT_TRUE(Application::ParsePlatform(c.name, parsed));
        EXPECT_EQ(parsed, c.platform);
    }
    RuntimePlatform unchanged = RuntimePlatform::Android;
    // Names are case sensitive: "Android" parsed in the loop above, "android" is refused.
    EXPECT_FALSE(Application::ParsePlatform("android", unchanged));
    Application::Reset();
    // The last row left LinuxEditor set, so this name shows that Reset really dropped it.
    EXPECT_EQ(Application::PlatformName(), "LinuxPlayer");
}

TEST_F(PlatformFactsTest, ApplicationDefaultsAndPaths) {
    Application::Reset();
    EXPECT_EQ(Application::Version(), "1.0.0");
    // Copied into a string at once, because the setenv calls below may invalidate the pointer that
    // getenv returns.
    std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(Application::PersistentDataPath(), "/xdg/data/vornel");
    // Reset comes between the two lookups so that the second cannot return a path kept from the
    // first.
    Application::Reset();
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Application::PersistentDataPath(), "/home/player/.local/share/vornel");
    setenv("HOME", saved.c_str(), 1);

    Application::SetContentPath("/content/");
    // The content path ends in a slash and the result still has just one at the join.
    EXPECT_EQ(Application::ContentFile("Assets/Game/Start.scn"), "/content/Assets/Game/Start.scn");
    Application::SetVersion("1.2.3");
    EXPECT_EQ(Application::Version(), "1.2.3");

    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(PlatformFactsTest, ScreenResolutionRequestsAndSafeArea) {
    Screen::SetResolution(2560, 1440);
    EXPECT_EQ(Screen::Width(), 2560);
    // SetResolution changes the size without counting as a request; the full-screen call below
    // does count.
    EXPECT_EQ(Screen::ResolutionRequestCount(), 0);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 2560, 1440));  // follows the screen until set

    Screen::SetFullScreenResolution(1921, 1080);
    EXPECT_EQ(Screen::Width(), 1921);
    EXPECT_EQ(Screen::Height(), 1080);
    EXPECT_EQ(Screen::ResolutionRequestCount(), 1);
    EXPECT_EQ(Screen::LastResolutionRequest(), (Resolution{1921, 1080, true}));

    Screen::SetSafeArea(Rect(0, 80, 1921, 1000));
    // The area set above reaches down to 80 + 1000 = 1080, beyond the new height of 720, yet it is
    // kept unclipped until cleared.
    Screen::SetResolution(1280, 720);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 80, 1921, 1000));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1280, 720));

    Screen::SetFullScreenResolution(0, 720);
    // A zero width is refused: the count stays at 1 and one error is logged.
    EXPECT_EQ(Screen::ResolutionRequestCount(), 1);
    EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(PlatformFactsTest, EachEngineStartsWithFreshFacts) {
    Screen::SetResolution(100, 100);
    Device::SetReachability(NetworkReachability::NotReachable);
    GraphicsSettings::SetGlobalMaximumLod(100);
    // The old engine goes first. Assigning directly would build the new one while the old was
    // still alive, and the old destructor would run last.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(GraphicsSettings::GlobalMaximumLod(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(GraphicsSettings::EffectiveFrameRate(), 60);
    GraphicsSettings::SetTargetFrameRate(30);
    EXPECT_EQ(GraphicsSettings::EffectiveFrameRate(), 30);
}

TEST_F(PlatformFactsTest, DeviceFactsAreReadOnceAndOverridable) {
    EXPECT_EQ(Device::GraphicsMemorySize(), 2048);
    EXPECT_GT(Device::SystemMemorySize(), 0);
    EXPECT_GT(Device::ProcessorFrequency(), 0);
    std::string id = Device::UniqueIdentifier();
    // MatchesRegex must match the whole string, so this also fixes the length at 32.
    EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Device::UniqueIdentifier(), id);  // stable for the machine

    Device::SetSystemMemorySize(2999);
    Device::SetGraphicsMemorySize(1023);
    Device::SetProcessorFrequency(1800);
    Device::SetUniqueIdentifier("fixed");
    EXPECT_EQ(Device::SystemMemorySize(), 2999);
    EXPECT_EQ(Device::GraphicsMemorySize(), 1023);
    EXPECT_EQ(Device::ProcessorFrequency(), 1800);
    EXPECT_EQ(Device::UniqueIdentifier(), "fixed");
}

TEST_F(PlatformFactsTest, SystemFileReaders) {
    // 8048576 / 1024 is about 7859.94, so the result is cut down, not rounded. MemTotal is found
    // by its label, not by being first.
    EXPECT_EQ(Device::ReadMemInfoMegabytes("MemFree:  100 kB\nMemTotal:       8048576 kB\n"), 7859);
    EXPECT_EQ(Device::ReadMemInfoMegabytes("MemFree: 1 kB\n"), std::nullopt);
    EXPECT_EQ(Device::ReadMemInfoMegabytes("MemTotal: lots\n"), std::nullopt);
    // The cores report 1795.6 and 2400.000; the result is neither the first entry nor an average.
    EXPECT_EQ(Device::ReadCpuInfoMegahertz("processor\t: 0\ncpu MHz\t\t: 1795.6\nprocessor\t: 1\ncpu MHz\t\t: 2400.000\n"),
              2400);
    EXPECT_EQ(Device::ReadCpuInfoMegahertz("processor\t: 0\nBogoMIPS\t: 50.00\n"), std::nullopt);

    std::string a = Device::IdentifierFromMachineId("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(a, Device::IdentifierFromMachineId("0123456789abcdef0123456789abcdef"));
    EXPECT_NE(a, Device::IdentifierFromMachineId("0123456789abcdef0123456789abcdee"));
    EXPECT_NE(a, "0123456789abcdef0123456789abcdef");  // derived, not handed out raw
}

}  // namespace
}  // namespace vornel::test
