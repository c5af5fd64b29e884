/*
 * Gives ScreenShot pictures with known pixels and compares both what it returns and the PNG it
 * leaves on disk, which ReadPng decodes again. Output lands below the temporary folder that
 * UtilTest makes for each test, so the file name or the platform decides the expected path. UI
 * capture needs its calls in order: CaptureUIImage puts the object into painting mode, and
 * GetCaptureUIImag then fetches the picture and gives that mode up. Refused or failed work shows
 * as a null pointer or an empty path.
 */
#include <gmock/gmock.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/UiTexture.h"
#include "platform/uikit/present/UiOffscreen.h"
#include "src/util/ScreenShot.h"
#include "tests/util/UtilFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

const Color32 kClear(0, 0, 0, 0);

// A w x h texture whose pixel (x, y) is (x, y, 10 * x + y, 255): every pixel tells where it came from.
std::shared_ptr<Texture2D> Numbered(int w, int h) {
    // Pixel (2, 1) becomes (2, 1, 21, 255). Blue is cut to a byte, so it wraps once 10 * x + y
    // passes 255; red and green still tell the pixels apart up to 256 each way.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(10 * x + y), 255));
    return t;
}

std::shared_ptr<Texture2D> ReadPng(const std::string& path) {
    // An unreadable file gives a null pointer instead of a failed check, so callers must assert on
    // the result before they use it.
    auto bytes = FileUtil::ReadAllBytes(path);
    if (!bytes) return nullptr;
    return Texture2D::FromPng(*bytes, path);
}

class ScreenShotTest : public UtilTest {
protected:
    std::string Persistent() const { return folder + "/persistent"; }
    // A persistent data folder below a plain file: nothing can be written there.
    void MakePersistentUnwritable() {
        // The parent of the new path is a file, so creating the folder fails whatever rights the
        // test runs with; permission bits would not stop root. A failed assertion here only leaves
        // this helper, and the test goes on.
        ASSERT_TRUE(FileUtil::WriteAllText(folder + "/plain", "x"));
        Application::SetPersistentDataPath(folder + "/plain/persistent");
    }
};

TEST_F(ScreenShotTest, RotateByZeroCopiesTheTexture) {
    auto source = Numbered(4, 4);
    auto turned = ScreenShot::RotateTexture(source, 0);
    // Compares the pointers: even a turn by zero must give a new texture, so that changing the
    // result leaves the source alone.
    ASSERT_NE(turned, source);
    EXPECT_EQ(turned->Format(), TextureFormat::RGBA32);
    EXPECT_EQ(turned->GetPixels32(), source->GetPixels32());
}

TEST_F(ScreenShotTest, RotateByNinetyTurnsASquareAQuarterAboutItsCentre) {
    // For example, destination (1, 0) reads source (0, 3) and destination (3, 2) reads source (2,
    // 1). Column 0 would need source row 4, while the rows end at 3.
    auto source = Numbered(4, 4);
    auto turned = ScreenShot::RotateTexture(source, 90);
    // Destination (x, y) reads source column y, row 4 - x; column 0 falls outside and stays transparent.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(turned->GetPixel32(0, y), kClear) << y;
        for (int x = 1; x < 4; ++x) EXPECT_EQ(turned->GetPixel32(x, y), source->GetPixel32(y, 4 - x)) << x << "," << y;
    }
    EXPECT_EQ(ScreenShot::RotateTexture(nullptr, 90), nullptr);
}

TEST_F(ScreenShotTest, AddLogoStampsOpaqueEnoughPixelsTurnedIntoTheTopRightCorner) {
    const Color32 grey(100, 100, 100, 255);
    auto src = std::make_shared<Texture2D>(6, 5);
    src->Fill(grey);
    auto logo = std::make_shared<Texture2D>(3, 2);
    // A fully clear logo leaves just the three pixels set below to decide the outcome. Their
    // alphas of 10 and 9 sit on either side of the limit for being stamped.
    logo->Fill(Color32(0, 0, 0, 0));
    logo->SetPixel32(0, 0, Color32(255, 0, 0, 10));  // lands at (6 - 1 - 0, 5 - 1 - 0)
    logo->SetPixel32(1, 0, Color32(0, 255, 0, 9));   // too faint
    logo->SetPixel32(2, 1, Color32(0, 0, 255, 255));  // lands at (6 - 1 - 2, 5 - 1 - 1)
    // The stamp changes the given texture in place and hands back the same pointer.
    EXPECT_EQ(ScreenShot::AddLogo(src, logo, 1, "logo.png"), src);
    // The faint red arrives with its alpha of 10 unchanged: stamping replaces the grey pixel and
    // does not blend with it.
    EXPECT_EQ(src->GetPixel32(5, 4), Color32(255, 0, 0, 10));
    EXPECT_EQ(src->GetPixel32(4, 4), grey);
    EXPECT_EQ(src->GetPixel32(3, 3), Color32(0, 0, 255, 255));
    // The file is read back to show that it was written after the stamp, not before it.
    auto written = ReadPng(Persistent() + "/logo.png");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetPixel32(3, 3), Color32(0, 0, 255, 255));
}

TEST_F(ScreenShotTest, AddLogoAtOffsetZeroSkipsTheColumnAndRowPastTheTexture) {
    auto src = std::make_shared<Texture2D>(3, 3);
    src->Fill(Color32(9, 9, 9, 255));
    auto logo = std::make_shared<Texture2D>(2, 2);
    // With offset 0, logo pixel (x, y) goes to (3 - x, 3 - y). So (0, 0) aims at (3, 3), (1, 0) at
    // (2, 3) and (0, 1) at (3, 2), all outside a 3 x 3 texture.
    logo->Fill(Color32(200, 0, 0, 255));
    ASSERT_NE(ScreenShot::AddLogo(src, logo, 0, "corner.png"), nullptr);
    // Only logo pixel (1, 1) lands inside: at (2, 2), the top-right corner.
    int stamped = 0;
    // Each comparison adds 0 or 1. The background has red 9, so a red of 200 can only come from
    // the logo.
    for (const auto& p : src->GetPixels32()) stamped += p.r == 200;
    EXPECT_EQ(stamped, 1);
    EXPECT_EQ(src->GetPixel32(2, 2).r, 200);
}

TEST_F(ScreenShotTest, AnUnwritableFolderIsLoggedWithItsPathAndReportedByTheResult) {
    MakePersistentUnwritable();
    auto src = std::make_shared<Texture2D>(2, 2);
    // A null logo is allowed: the picture goes on to be written without a stamp, which is why the
    // failure seen here is that of the file.
    EXPECT_EQ(ScreenShot::AddLogo(src, nullptr, 0, "shot.png"), nullptr);
    EXPECT_THAT(log, Contains(HasSubstr(folder + "/plain/persistent/shot.png")));

    // Android makes the camera capture write to the persistent folder, so it meets the same
    // blocked path as AddLogo above.
    Application::SetPlatform(RuntimePlatform::Android);
    auto camera = SceneObject::Create("camera")->AddComponent<Camera>();
    EXPECT_EQ(ScreenShot::CaptureCamera(camera), "");
    EXPECT_THAT(log, Contains(HasSubstr(folder + "/plain/persistent/Screenshot.png")));
}

TEST_F(ScreenShotTest, FileNamesThatLeaveTheFolderAreRefused) {
    auto src = std::make_shared<Texture2D>(2, 2);
    // The third name starts inside the folder and climbs out only after its first part, so looking
    // for a leading \"..\" would not be enough to refuse it.
    for (const char* name : {"../escape.png", "/tmp/abs.png", "a/../../b.png", ""}) {
        EXPECT_EQ(ScreenShot::AddLogo(src, nullptr, 0, name), nullptr) << name;
    }
    // This is where \"../escape.png\" would have landed, one level above the persistent folder.
    EXPECT_FALSE(FileUtil::Exists(folder + "/escape.png"));
    // A subfolder is fine as long as the name stays inside. The test does not create \"sub\", so
    // the write has to.
    EXPECT_NE(ScreenShot::AddLogo(src, nullptr, 0, "sub/ok.png"), nullptr);
    EXPECT_TRUE(FileUtil::IsFile(Persistent() + "/sub/ok.png"));
}

TEST_F(ScreenShotTest, CaptureCameraWritesTheScreenToTheFolderOfThePlatform) {
    Screen::SetResolution(8, 6);
    auto camera = SceneObject::Create("camera")->AddComponent<Camera>();
    camera->backgroundColor = Color(1, 0, 0, 1);
    const std::pair<RuntimePlatform, std::string> cases[] = {
        {RuntimePlatform::LinuxPlayer, folder + "/content/Screenshot.png"},
        {RuntimePlatform::Android, folder + "/persistent/Screenshot.png"},
        {RuntimePlatform::IPhonePlayer, folder + "/persistent/Screenshot.png"}};
    for (const auto& [platform, expected] : cases) {
        // Android and iPhone expect the same path. Without the delete, the picture of one case
        // could make the next one pass.
        FileUtil::DeleteFile(expected);
        Application::SetPlatform(platform);
        EXPECT_EQ(ScreenShot::CaptureCamera(camera), expected);
        auto picture = ReadPng(expected);
        ASSERT_NE(picture, nullptr) << expected;
        EXPECT_EQ(picture->Width(), Screen::Width());
        EXPECT_EQ(picture->Height(), Screen::Height());
        // The scene holds no object but the camera, so the pixel shows its red background.
        EXPECT_EQ(picture->GetPixel32(1, 1), Color32(255, 0, 0, 255));
    }
    // No camera given and none on the UI stage camera: nothing to capture.
    EXPECT_EQ(ScreenShot::CaptureCamera(nullptr), "");
    EXPECT_TRUE(Logged("no camera"));
}

TEST_F(ScreenShotTest, UiCaptureDrawsTheObjectOffscreenAndLeavesPaintingMode) {
    // The root is shared by the whole process. It is reset here as well as at the end, because a
    // failed assertion would skip the last reset.
    ui::UiRoot::Reset();
    auto image = std::make_shared<ui::UiImage>("badge");
    image->SetPosition(10, 20);
    image->SetSize(12, 8);
    const std::vector<Color32> red(4, Color32(255, 0, 0, 255));
    image->SetTexture(std::make_shared<ui::UiTexture>(
        std::make_shared<Texture2D>("red", 2, 2, Texture2D::EncodePng(2, 2, red, true))));
    ui::UiRoot::Instance()->AddChild(image);

    EXPECT_EQ(ScreenShot::GetCaptureUIImag(image, "none.png"), nullptr);  // not captured yet
    ScreenShot::CaptureUIImage(image);
    // Equality, not just presence: the capture is the only requester at this point.
    EXPECT_EQ(ui::UiOffscreen::Requesters(image), ScreenShot::kPaintingRequester);
    auto picture = ScreenShot::GetCaptureUIImag(image, "badge.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(ui::UiOffscreen::IsPaintingMode(image));
    // The size is taken from the global rectangle and not from the 12 x 8 set above, so the check
    // also holds if the stage scales the object.
    const Rect r = image->GlobalRect();
    EXPECT_EQ(picture->Width(), static_cast<int>(r.width));
    EXPECT_EQ(picture->Height(), static_cast<int>(r.height));
    // RGB24 stores no alpha, so the centre pixel below reads back with alpha 255.
    EXPECT_EQ(picture->Format(), TextureFormat::RGB24);
    const Color32 centre = picture->GetPixel32(picture->Width() / 2, picture->Height() / 2);
    EXPECT_EQ(centre, Color32(255, 0, 0, 255));
    auto written = ReadPng(Persistent() + "/badge.png");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Width(), picture->Width());

    // Another requester keeps the object in painting mode after the capture lets go.
    ui::UiOffscreen::EnterPaintingMode(image, 1, 2);
    ScreenShot::CaptureUIImage(image);
    ASSERT_NE(ScreenShot::GetCaptureUIImag(image, "again.png"), nullptr);
    // The capture must withdraw its own request alone. Requester 1 remains until it leaves by
    // itself, and only then does painting mode end.
    EXPECT_EQ(ui::UiOffscreen::Requesters(image), 1);
    ui::UiOffscreen::LeavePaintingMode(image, 1);
    EXPECT_FALSE(ui::UiOffscreen::IsPaintingMode(image));
    ui::UiRoot::Reset();
}

TEST_F(ScreenShotTest, CreateTexture2DLoadsAnImageOfTheResources) {
    Application::SetResourcesPath(folder + "/Resources");
    const std::vector<Color32> pixels(6, Color32(1, 2, 3, 255));
    ASSERT_TRUE(FileUtil::WriteAllBytes(folder + "/Resources/Logo/mark.png", Texture2D::EncodePng(3, 2, pixels, true)));
    // The name is relative to the resources folder and has no extension, although the file on disk
    // is mark.png.
    auto texture = ScreenShot::CreateTexture2D("Logo/mark");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->GetPixel32(2, 1), Color32(1, 2, 3, 255));
    EXPECT_EQ(ScreenShot::CreateTexture2D("Logo/missing"), nullptr);
    // This path would lead back to the file that was just loaded, so the null result shows that
    // the \"..\" is refused and not that the image is absent.
    EXPECT_EQ(ScreenShot::CreateTexture2D("../Resources/Logo/mark"), nullptr);
}

}  // namespace
}  // namespace vornel::game::test
