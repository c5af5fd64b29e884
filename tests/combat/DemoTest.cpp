#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "src/combat/CombatTypes.h"
#include "tools/vornel/RunCommand.h"

namespace vornel::game::test {
namespace {

// The bundled demo, entered at the preload and through the desktop entrance, which
// reads the plain scripts from the working folder: its attack tree reports back and is returned.
class Demo : public ::testing::TestWithParam<const char*> {};

TEST_P(Demo, TheAttackTreeReportsBackAndIsReturned) {
    RegisterCombatTypes();
    const char* src = std::getenv("VORNEL_SOURCE_DIR");
    const auto cwd = std::filesystem::current_path();
    // A folder per entrance: the two cases may run at the same time.
    const auto data = std::filesystem::current_path() / (std::string("demo_tmp_") + GetParam());
    std::filesystem::remove_all(data);
    Application::Reset();
    tools::RunOptions o;
    o.content = std::string(src ? src : ".") + "/samples/demo";
    o.data = data.string();
    o.entrance = GetParam();
    if (o.entrance == "pc") o.workdir = o.content + "/Assets/Game/BuildResources";
    o.frames = 240;  // in real time: the preload's files are read on worker threads, which stepped frames do not wait for
    o.quiet = true;
    std::vector<std::string> lines;
    auto watch = EngineLog::Subscribe(
        [&lines](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    const int status = tools::RunCommand(o);
    EngineLog::Unsubscribe(watch);
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(data);
    Application::Reset();

    EXPECT_EQ(status, 0);
    auto logged = [&lines](const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("demo attack: DemoAttack runs with hp 7"));
    EXPECT_TRUE(logged("demo attack: tree event AttackDone with hp 7"));
    EXPECT_TRUE(logged("demo attack: holder returned true, hp back to 0"));
}

INSTANTIATE_TEST_SUITE_P(Entrances, Demo, ::testing::Values("preload", "pc"));

}  // namespace
}  // namespace vornel::game::test
