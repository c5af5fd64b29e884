#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/CommandRun.h"

namespace vornel::e2e {
namespace {

namespace fs = std::filesystem;

// The demo's key script walks its forms: a box over the menu, the model viewer, the video player, back and out.
TEST(FormsEndToEnd, TheDemoMenuIsWalkedByKeysWithAPictureAtEachStep) {
    ScratchFolder dir("forms");
    const CommandResult r =
        RunCommand({"run", "--data", dir / "data", "--dt", "0.02", "--answer", "yes", "--frames", "1500", "--keys",
                    SourceDir() + "/samples/demo/keys/menu.keys", "--screenshot-dir", dir / "shots",
                    "--screenshot-every", "50"},
                   120);
    ASSERT_EQ(r.status, 0) << r.output;
    // In this order: each step of the script happened.
    std::size_t at = 0;
    for (const char* step : {"demo menu: open", "demo box: open", "demo box: closed", "demo model: demo_hero shown",
                             "demo model: closed, its entity hidden", "demo menu: open", "demo video: closed",
                             "demo menu: open", "demo menu: escape closes the menu", "demo menu: closed"}) {
        const auto found = r.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << "\n" << r.output;
        at = found;
    }
    EXPECT_FALSE(r.Contains("Error")) << r.output;
    // A picture every 50 frames, each a readable image of the screen.
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(dir / "shots")) shots.push_back(e.path());
    EXPECT_GE(shots.size(), 30u);
    for (const auto& shot : shots) {
        cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
        EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << shot;
        cairo_surface_destroy(image);
    }
}

}  // namespace
}  // namespace vornel::e2e
