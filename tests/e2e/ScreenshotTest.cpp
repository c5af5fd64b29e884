#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "tests/e2e/CommandRun.h"

namespace vornel::e2e {
namespace {

namespace fs = std::filesystem;

// The first start waits behind the agreement box; the image presenter writes the screen when the box opens.
TEST(ScreenshotEndToEnd, TheLoadingScreenWithItsBoxIsWrittenAsAPicture) {
    ScratchFolder dir("screenshot");
    const CommandResult r = RunCommand({"run", "--data", dir / "data", "--frames", "400", "--dt", "0.02",
                                        "--resolution", "360x800", "--screenshot-dir", dir / "shots"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string box;
    for (const auto& e : fs::directory_iterator(dir / "shots"))
        if (e.path().filename().string().ends_with("-box.png")) box = e.path().string();
    ASSERT_FALSE(box.empty()) << r.output;

    cairo_surface_t* image = cairo_image_surface_create_from_png(box.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 360);
    EXPECT_EQ(cairo_image_surface_get_height(image), 800);
    // Not blank: the background picture, the box and its texts give many colours.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 800; y += 4)
        for (int x = 0; x < 360; x += 4) colours.insert(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4));
    cairo_surface_destroy(image);
    EXPECT_GT(colours.size(), 50u);
}

}  // namespace
}  // namespace vornel::e2e
