/*
 * Draws a small UI with ImagePresenter and checks the result by its pixels, either in a PNG that
 * Capture wrote or on the canvas that Draw returns. The fixture shrinks the screen to 180 x 320
 * pixels over a root of 360 x 640 units, so a position in root units is halved to find its pixel.
 * Several tests sample a spot known to be background or panel and compare other pixels with it.
 * The last two step the engine and call Frame in turn, to check which frames become files and what
 * is reported when writing fails.
 */
#include <cairo.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/Stage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/present/ImageCanvas.h"
#include "platform/uikit/present/ImagePresenter.h"
#include "tests/uipresent/PresentTestSupport.h"

namespace vornel::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A PNG file read back: its size and its pixels as 0xAARRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // Cairo keeps a 32-bit pixel as one native-endian word, so a four-byte copy gives the value. A
    // file that cannot be read leaves a 0 x 0 picture without pixels, so check the size before
    // calling At.
    static Picture Read(const std::string& path) {
        Picture p;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            p.width = cairo_image_surface_get_width(s);
            p.height = cairo_image_surface_get_height(s);
            // Rows are stepped by the stride because cairo may pad a row beyond width * 4 bytes;
            // the padding is not copied.
            const int stride = cairo_image_surface_get_stride(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    std::uint32_t px = 0;
                    std::memcpy(&px, data + y * stride + x * 4, 4);
                    p.pixels.push_back(px);
                }
        }
        // Cairo hands back a surface object even on failure, so it is released on both paths.
        cairo_surface_destroy(s);
        return p;
    }
    // The point must lie inside the picture. With a width of 180, (18, 160) is element 160 * 180 +
    // 18 = 28818.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // How many pixels of the rectangle differ from `colour`.
    int Differing(int x0, int y0, int x1, int y1, std::uint32_t colour) const {
        // x1 and y1 are exclusive: (0, 0, 180, 90) covers rows 0 to 89.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y) != colour;
        return n;
    }
};

// EXPECT is used because gtest's ASSERT macros need a function returning void. A failed encoding
// therefore marks the test as failed, but the test goes on with whatever bytes there are.
Bytes SolidPng(int w, int h, const Color& c) {
    ImageCanvas canvas(w, h);
    canvas.Clear(c);
    Bytes png;
    std::string error;
    EXPECT_TRUE(canvas.EncodePng(png, error)) << error;
    return png;
}

class ImagePresenterTest : public PresentTest {
protected:
    void SetUp() override {
        // The base goes first: it resets the UI root and sets its own 720 x 1280 screen, which
        // would replace the small one set below.
        PresentTest::SetUp();
        Screen::SetResolution(180, 320);
        UiRoot::Instance()->SetContentScaleFactor(360, 640);  // content scale 0.5
    }
};

TEST_F(ImagePresenterTest, ABoxShowsOnTheBackground) {
    auto box = MakeBox("\u53d1\u73b0\u65b0\u7248\u672c", {{"\u662f", "yes"}, {"\u5426", "no"}});
    ImagePresenter presenter;
    const std::string path = TempFolder() + "/shot.png";
    ASSERT_TRUE(presenter.Capture(path));
    const Picture pic = Picture::Read(path);
    ASSERT_EQ(pic.width, 180);
    ASSERT_EQ(pic.height, 320);
    // (2, 2) lies outside the box, so it gives the plain background.
    const std::uint32_t background = pic.At(2, 2);
    // The box sits at (30, 200) size 300 x 200 in root units: (15, 100) to (165, 200) in pixels.
    EXPECT_EQ(pic.Differing(0, 0, 180, 90, background), 0);
    // 15000 pixels, of which more than 13500 must differ from the background.
    const int boxArea = 150 * 100;
    EXPECT_GT(pic.Differing(15, 100, 165, 200, background), boxArea * 9 / 10);
    // Within the panel, the text and the buttons differ from the panel's own colour.
    const std::uint32_t panel = pic.At(18, 160);
    EXPECT_GT(pic.Differing(20, 105, 160, 150, panel), 20);  // the text
    EXPECT_GT(pic.Differing(20, 170, 160, 190, panel), 200);  // the buttons
}

TEST_F(ImagePresenterTest, HiddenObjectsAndTransparentOnesAreNotDrawn) {
    auto box = MakeBox("Hidden", {{"OK", "ok"}});
    box->panel->SetVisible(false);
    auto faded = MakeBox("Faded", {{"OK", "ok"}});
    faded->panel->SetAlpha(0);
    ImagePresenter presenter;
    const auto canvas = presenter.Draw();
    const std::uint32_t background = canvas->Pixel(0, 0);
    // Both boxes would cover (15, 100) to (165, 200), so a grid of every fourth pixel is fine
    // enough to hit either of them.
    for (int y = 0; y < 320; y += 4)
        for (int x = 0; x < 180; x += 4) ASSERT_EQ(canvas->Pixel(x, y), background) << x << "," << y;
}

TEST_F(ImagePresenterTest, ImagesDrawTheirTexturePngScaledIntoTheirRectangle) {
    auto image = std::make_shared<UiImage>("picture");
    image->SetPosition(100, 100);
    image->SetSize(100, 50);
    // The texture is 2 x 2 but the image covers 50 x 25 pixels on screen, so red at its centre
    // shows that the PNG was stretched.
    auto texture = std::make_shared<Texture2D>("red", 2, 2, SolidPng(2, 2, Color(1, 0, 0, 1)));
    image->SetTexture(std::make_shared<UiTexture>(texture));
    UiRoot::Instance()->AddChild(image);
    ImagePresenter presenter;
    const auto canvas = presenter.Draw();
    EXPECT_EQ(canvas->Pixel(75, 62), 0xFFFF0000u);   // inside: (50, 50) to (100, 75)
    EXPECT_NE(canvas->Pixel(45, 62), 0xFFFF0000u);   // left of it
    EXPECT_NE(canvas->Pixel(75, 80), 0xFFFF0000u);   // below it
}

// Stands for the game's blur component on the UI stage camera, which the painter finds by its type name.
class StageBlur : public Component {
public:
    // The lookup relies on the registration made in the test below, which gives this class the
    // type name "GaussianBlur".
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<StageBlur>(); }
};

TEST_F(ImagePresenterTest, AnEnabledStageBlurBlursWhatLiesUnderTheTopWindow) {
    // A static initialiser registers the type once per process, even when the test is repeated,
    // and does so before AddComponent needs it.
    static const bool described = [] {
        TypeBuilder<StageBlur>("GaussianBlur").Base<Component>().Constructor<>();
        return true;
    }();
    (void)described;
    auto image = std::make_shared<UiImage>("picture");
    image->SetPosition(100, 100);
    image->SetSize(100, 50);
    image->SetTexture(std::make_shared<UiTexture>(std::make_shared<Texture2D>("red", 2, 2, SolidPng(2, 2, Color(1, 0, 0, 1)))));
    // The image is added before the box, which makes the box the top window and leaves the image
    // among what gets blurred.
    UiRoot::Instance()->AddChild(image);
    auto box = MakeBox("On top", {{"OK", "ok"}});  // (15, 100) to (165, 200) in pixels, below the image

    ImagePresenter presenter;
    const auto sharp = presenter.Draw();
    auto blur = Stage::Instance()->Camera()->AddComponent<StageBlur>();
    const auto blurred = presenter.Draw();
    // Disabling the component, without removing it, must bring back the sharp picture.
    blur->SetEnabled(false);
    const auto again = presenter.Draw();

    // The image's edge (x = 50 in pixels) is soft only while the blur is on; the top window stays sharp.
    EXPECT_NE(sharp->Pixel(47, 62), 0xFFFF0000u);
    EXPECT_NE(blurred->Pixel(47, 62), sharp->Pixel(47, 62));
    EXPECT_EQ(again->Pixel(47, 62), sharp->Pixel(47, 62));
    // The samples stay 4 pixels inside the box's edges, on its text and buttons as well as its
    // panel.
    for (int y = 104; y < 196; y += 7)
        for (int x = 19; x < 161; x += 7) ASSERT_EQ(blurred->Pixel(x, y), sharp->Pixel(x, y)) << x << "," << y;
}

TEST_F(ImagePresenterTest, FramesWriteEveryNAndWhenABoxOpens) {
    auto box = MakeBox("Retry?", {{"OK", "ok"}});
    box->panel->SetVisible(false);
    Describe(box);
    ImagePresenter::Options o;
    o.folder = TempFolder() + "/shots/nested";  // missing folders are made
    o.every = 3;
    ImagePresenter presenter(o);
    // Frames count from 1, so i = 2 and i = 5 are frames 3 and 6, written because of `every`. The
    // box opens at i = 4, which is frame 5. It is still open in frame 6, yet that file has no
    // "-box": the suffix marks the opening.
    for (int i = 0; i < 7; ++i) {
        engine->Step(0.02f);
        if (i == 4) box->Show();
        presenter.Frame();
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(o.folder)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; the zero-padded numbers make a plain sort follow
    // the frames.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("frame-000003.png", "frame-000005-box.png", "frame-000006.png"));
    EXPECT_EQ(presenter.Written(), 3);
    EXPECT_EQ(ImagePresenter::FileName(120, "box"), "frame-000120-box.png");
}

TEST_F(ImagePresenterTest, AnUnwritableFolderIsReportedOnceAndTheRunGoesOn) {
    // A regular file stands where a folder would be needed, so creating anything below it fails
    // whatever rights the test runs with.
    const std::string blocker = TempFolder() + "/file";
    ASSERT_TRUE(FileUtil::WriteAllText(blocker, "not a folder"));
    ImagePresenter::Options o;
    o.folder = blocker + "/shots";
    o.every = 1;
    ImagePresenter presenter(o);
    for (int i = 0; i < 3; ++i) {
        engine->Step(0.02f);
        presenter.Frame();
    }
    EXPECT_EQ(presenter.Written(), 0);
    const auto errors = Logs("screenshot: ");
    // All three frames were due, but a single line is logged, naming the first file that failed.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(blocker + "/shots/frame-000001.png"));

    std::string error;
    // A direct Capture reports its own failure through the result and the error text, even after
    // the frames' failure was logged.
    EXPECT_FALSE(presenter.Capture(blocker + "/x/one.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vornel::ui::test
