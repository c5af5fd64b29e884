#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/CommandRun.h"

namespace vornel::e2e {
namespace {

// The demo's scene flow with samples/demo/keys/scene.keys: Arena loads with its logic and becomes the active scene,
// the key script clicks its crate, then the flow restarts the logic, switches back and unloads the scene.
TEST(SceneEndToEnd, TheDemoArenaIsLoadedClickedRestartedAndUnloaded) {
    ScratchFolder dir("scene");
    const CommandResult r = RunCommand({"run", "--data", dir / "data", "--dt", "0.02", "--answer", "yes", "--frames",
                                        "1200", "--keys", SourceDir() + "/samples/demo/keys/scene.keys"},
                                       120);
    ASSERT_EQ(r.status, 0) << r.output;
    // In this order: each step of the flow happened.
    std::size_t at = 0;
    for (const char* step : {"demo arena: loading Arena", "arena scene: OnInit demo, hit layers 256",
                             "arena scene: OnEnter demo in scene Arena", "arena scene: OnActive",
                             "demo arena: Arena is active (Assets/Game/BuildResources/Scene/scene/Arena.scn)",
                             "射线检测到的物体名称: Crate", "arena scene: OnRayHit Crate at 0.00, 0.00, ",
                             "arena scene: dissolving Crate with 1 tween(s)", "arena scene: Crate is back",
                             "demo arena: restarting Arena", "arena scene: OnQuit nil",
                             "arena scene: OnInit demo", "arena scene: OnEnter demo in scene Arena",
                             "arena scene: OnInActive", "demo arena: back to the start scene (Assets/Game/Start.scn)",
                             "demo arena: screenshot with logo written: demo_ui_logo.png (1920x1080)",
                             "arena scene: OnQuit demo done", "demo arena: Arena unloaded"}) {
        const auto found = r.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << r.output;
        at = found + 1;
    }
    // The helpers the scene's script calls answered as scripts expect.
    for (const char* line :
         {"helpers: #FFA000 is 1.00, 0.63, 0.00, 1.00", "helpers: 3 MiB is 3.000MB, a code: 8 characters",
          "helpers: \"勇者🗡\" is 4 UTF-16 units", "helpers: the value tween ended at 10.0"})
        EXPECT_TRUE(r.Contains(line)) << line;
    // The scene's own timer ran in both lives of its logic.
    const std::string timer = "arena scene: scene timer 1 fired after 500 ms, 1 clickable object(s)";
    const auto first = r.output.find(timer);
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(timer, first + 1), std::string::npos) << r.output;
    EXPECT_FALSE(r.Contains("Error")) << r.output;
    // The UI picture, then the same picture with the logo, in the persistent data folder.
    for (const char* name : {"demo_ui.png", "demo_ui_logo.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(dir / "data") / name)) << name;
}

}  // namespace
}  // namespace vornel::e2e
