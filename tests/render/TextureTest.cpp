/*
 * Checks pixel storage, PNG encoding, render textures and the recorded draw calls. A Texture2D
 * counts rows from the bottom while a PNG stores the top row first, so encoding and loading both
 * have to flip; TopRow reads a file with libpng itself, to check the encoder apart from the
 * loader. The render texture tests cover the cycle of Create and Release and the pool of temporary
 * textures, whose expiry is counted in engine frames.
 */
#include <gmock/gmock.h>

#include <png.h>

#include "platform/engine/Texture2D.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/RenderTypes.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;

class TextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
    }
};

// The first row of a PNG file as libpng reads it (the top of the picture), as RGBA bytes.
std::vector<std::uint8_t> TopRow(const Bytes& png) {
    png_image image{};
    // libpng requires the rest of the struct zeroed and the version set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // Set after the header is read and before the pixels are, the format makes libpng convert to
    // four bytes a pixel. PNG_IMAGE_SIZE depends on it too, so the buffer is sized afterwards.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    return {pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(image.width * 4)};
}

TEST_F(TextureTest, PixelsSurviveAPngRoundTripWithTheBottomRowFirst) {
    Texture2D texture(3, 2);
    for (int x = 0; x < 3; ++x) {
        texture.SetPixel(x, 0, Color::red);                                           // bottom row
        // Each column gets another alpha, 0.5, 0.6 and 0.7, so swapped columns would show up as
        // well as swapped rows.
        texture.SetPixel(x, 1, Color(0, 0, 1, 0.5f + 0.1f * static_cast<float>(x)));  // top row
    }
    const Bytes png = texture.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    const auto top = TopRow(png);
    EXPECT_EQ(top[2], 255);  // blue at the top of the file
    EXPECT_EQ(top[0], 0);

    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
    EXPECT_EQ(loaded.GetPixel32(2, 1), Color32::FromColor(Color(0, 0, 1, 0.7f)));
}

TEST_F(TextureTest, RgbTexturesKeepAlphaOneAndWriteRgb) {
    Texture2D texture(2, 2, TextureFormat::RGB24, false);
    texture.SetPixel(0, 0, Color(0.2f, 0.4f, 0.6f, 0.1f));
    EXPECT_EQ(texture.GetPixel32(0, 0).a, 255);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const Bytes png = texture.EncodeToPNG();
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // The test has not set a format, so this one still describes the file: no alpha flag means
    // that RGB was written.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    // No finish_read follows to release what begin_read allocated, so it is freed here.
    png_image_free(&image);
}

TEST_F(TextureTest, PixelAccessOutsideTheTexture) {
    Texture2D texture(2, 2);
    texture.SetPixel(1, 1, Color::green);
    texture.SetPixel(-1, 0, Color::red);
    texture.SetPixel(2, 0, Color::red);
    texture.SetPixel(0, 5, Color::red);
    // Writes outside are dropped and not moved to the edge; clamped, the one at (2, 0) would have
    // turned (1, 0) red.
    for (const auto& p : texture.GetPixels32()) EXPECT_NE(p, Color32(255, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel(7, 9), Color::green);  // the nearest edge pixel
    // Three colours do not fill 2 * 2 = 4 pixels.
    EXPECT_THROW(texture.SetPixels(std::vector<Color>(3)), std::invalid_argument);
    EXPECT_EQ(texture.GetPixel(1, 1), Color::green);  // unchanged by the refused call
}

TEST_F(TextureTest, ApplyMakesThePixelsTheEncodedImage) {
    Texture2D texture(2, 1);
    EXPECT_TRUE(texture.Png().empty());
    texture.SetPixel(0, 0, Color::yellow);
    texture.Apply();
    EXPECT_EQ(texture.ApplyCount(), 1);
    auto reread = Texture2D::FromPng(texture.Png(), "UI/yellow.png");
    EXPECT_EQ(reread->GetPixel32(0, 0), Color32::FromColor(Color::yellow));
}

TEST_F(TextureTest, ImagesThatDoNotDecode) {
    Texture2D texture(4, 4);
    texture.SetPixel(0, 0, Color::red);
    EXPECT_FALSE(texture.LoadImage(Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'}));
    EXPECT_EQ(texture.Width(), 4);  // nothing changed
    EXPECT_EQ(texture.GetPixel(0, 0), Color::red);

    // A file whose header reads but whose data is cut off: the size stands, the pixels are not readable.
    Bytes png = texture.EncodeToPNG();
    // The closing IEND chunk takes 12 bytes, so cutting 20 also reaches into the chunk before it.
    png.resize(png.size() - 20);
    auto cut = Texture2D::FromPng(png, "UI/cut.png");
    EXPECT_EQ(cut->Width(), 4);
    EXPECT_FALSE(cut->IsReadable());
    EXPECT_EQ(cut->GetPixel(0, 0), Color::clear);
    EXPECT_EQ(CountLogs(LogType::Error), 1);
    EXPECT_THAT(logs.back().message, HasSubstr("cut"));
}

TEST_F(TextureTest, RenderTexturesCheckTheirSizeAndFormat) {
    EXPECT_THROW(RenderTexture(0, 4, 0), std::invalid_argument);
    EXPECT_THROW(RenderTexture(4, 20000, 0), std::invalid_argument);
    // A depth of 17 bits is not kept as asked but becomes 24.
    RenderTexture rt(8, 4, 17);
    EXPECT_EQ(rt.Depth(), 24);
    EXPECT_THROW(rt.SetAntiAliasing(3), std::invalid_argument);
    rt.Create();
    // The size is fixed while the texture is created; Release has to come first, as below.
    EXPECT_THROW(rt.SetWidth(16), std::invalid_argument);
    // One depth value a pixel: 8 * 4 = 32.
    EXPECT_EQ(rt.DepthBuffer().size(), 32u);
    rt.Release();
    EXPECT_FALSE(rt.IsCreated());
    rt.SetWidth(16);
    EXPECT_EQ(rt.Width(), 16);
}

TEST_F(TextureTest, TemporaryTexturesAreReusedAndExpire) {
    auto a = RenderTexture::GetTemporary(64, 32, 24);
    auto b = RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 32, 24), a);  // the released one of the same kind
    auto other = RenderTexture::GetTemporary(64, 32, 0);
    EXPECT_NE(other, a);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
    RenderTexture::ReleaseTemporary(other);
    for (int i = 0; i < 16; ++i) engine->Step(0.02f);
    // This request is what clears the pool: other has waited 16 frames and goes, the 8x8 one comes
    // in, so the count is 3 - 1 + 1 = 3.
    RenderTexture::GetTemporary(8, 8);  // the pool drops what waited 15 frames
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
    EXPECT_FALSE(other->IsCreated());
    // This texture did not come from the pool, so giving it back logs a warning.
    RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(4, 4, 0));
    EXPECT_EQ(CountLogs(LogType::Warning), 1);
}

TEST_F(TextureTest, DrawCopiesSetsTheMainTextureAndIsRecorded) {
    auto source = std::make_shared<Texture2D>(2, 2);
    source->SetName("src");
    source->Fill(Color32(10, 20, 30, 255));
    auto dest = RenderTexture::GetTemporary(4, 4);
    auto material = std::make_shared<Material>(nullptr);
    material->SetName("Blur");
    Graphics::ClearCommandLog();
    Graphics::Draw(source, dest, material, 1);
    EXPECT_EQ(material->GetTexture("_MainTex"), source);
    EXPECT_EQ(dest->ColorBuffer().GetPixel32(3, 3), Color32(10, 20, 30, 255));  // sampled up to its size
    EXPECT_EQ(RenderTexture::Active(), dest);
    const auto log = Graphics::CommandLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, "Draw");
    EXPECT_EQ(log[0].source, "src");
    EXPECT_EQ(log[0].material, "Blur");
    EXPECT_EQ(log[0].pass, 1);

    // Reading back from the active texture, clipped to both.
    Texture2D into(3, 3);
    // Draw left dest active, and ReadPixels reads from there. The 4x4 rectangle at (2, 2) sticks
    // out of the 4x4 texture, leaving 2x2 pixels, which land on (1, 1) to (2, 2) of into; (0, 0)
    // stays untouched.
    RenderTexture::ReadPixels(into, Rect(2, 2, 4, 4), 1, 1);
    EXPECT_EQ(into.GetPixel32(1, 1), Color32(10, 20, 30, 255));
    EXPECT_EQ(into.GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

}  // namespace
}  // namespace vornel::test
