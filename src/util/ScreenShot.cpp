/*
 * Turns cameras, UI objects and existing textures into pictures, and saves most of them as PNG
 * through one shared writer. A UI capture takes two calls: the first puts the object into painting
 * mode, the second copies the painted picture and leaves that mode, so the toolkit must have drawn
 * in between. Logo stamping edits the given texture in place, while rotation builds a new one and
 * writes no file.
 */
#include "src/util/ScreenShot.h"

#include <cmath>
#include <filesystem>

#include "platform/core/FileUtil.h"
#include "platform/core/Rect.h"
#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/camera/CameraCapture.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/present/UiOffscreen.h"

namespace vornel::game {

namespace {

constexpr const char* kScreenshotName = "Screenshot.png";
constexpr std::uint8_t kLogoAlphaMin = 10;

// A relative name that stays inside its folder.
bool StaysInside(const std::string& filename) {
    if (filename.empty()) return false;
    const std::filesystem::path path(filename);
    if (path.is_absolute()) return false;
    // Compares whole path parts, so "a..b.png" passes while "sub/../x.png" is refused, even though
    // it would end up inside.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string ScreenShot::CaptureFolder() {
    return Application::IsMobilePlatform() ? Application::PersistentDataPath() : Application::ContentPath();
}

bool ScreenShot::WritePng(const Texture2D& texture, const std::string& folder, const std::string& filename,
                          std::string* written) {
    const std::string path = folder + "/" + filename;
    // Tested before encoding or writing, so a refused name never touches the disk.
    if (!StaysInside(filename)) {
        EngineLog::LogError("ScreenShot: refusing to write " + path + ": the file name leaves the folder");
        return false;
    }
    std::string error;
    if (!FileUtil::WriteAllBytes(path, texture.EncodeToPNG(), &error)) {
        EngineLog::LogError("ScreenShot: cannot write " + path + ": " + error);
        return false;
    }
    // Set only after a successful write; on failure the caller's string keeps its old value.
    if (written) *written = path;
    return true;
}

std::string ScreenShot::CaptureCamera(const std::shared_ptr<Camera>& camera) {
    std::shared_ptr<Camera> source = camera;
    if (IsNull(source)) {
        // The stage's camera is a fallback for a null or destroyed argument; without a stage,
        // source stays null and the next check reports it.
        if (auto stage = ui::Stage::Instance()) source = stage->Camera()->GetComponent<Camera>();
    }
    if (IsNull(source)) {
        EngineLog::LogError("ScreenShot: no camera to capture");
        return {};
    }
    const auto picture = CameraCapture::CaptureCamera(*source);
    if (!picture) return {};
    std::string path;
    return WritePng(*picture, CaptureFolder(), kScreenshotName, &path) ? path : std::string();
}

void ScreenShot::CaptureUIImage(const std::shared_ptr<ui::UiObject>& ui) {
    if (IsNull(ui)) return;
    // GetCaptureUIImag must leave with the same requester number that is entered here.
    ui::UiOffscreen::EnterPaintingMode(ui, kPaintingRequester, 0);
}

std::shared_ptr<Texture2D> ScreenShot::GetCaptureUIImag(const std::shared_ptr<ui::UiObject>& ui,
                                                        const std::string& filename) {
    const auto painted = ui::UiOffscreen::PaintingTexture(ui);
    if (!painted) {
        EngineLog::LogError("ScreenShot: " + std::string(ui ? ui->Name() : "none") + " is not being captured");
        return nullptr;
    }
    auto picture = std::make_shared<Texture2D>(painted->Width(), painted->Height(), TextureFormat::RGB24, false);
    picture->SetPixels32(painted->GetPixels32());
    picture->Apply();
    // Leaves only after the pixels have been copied out, and before the file is written, so a
    // failed write does not keep the object in painting mode.
    ui::UiOffscreen::LeavePaintingMode(ui, kPaintingRequester);
    if (!WritePng(*picture, Application::PersistentDataPath(), filename)) return nullptr;
    return picture;
}

std::shared_ptr<Texture2D> ScreenShot::CreateTexture2D(const std::string& name) {
    // The built-in asset wins over a PNG with the same name.
    if (auto texture = BuiltinResources::Load<Texture2D>(name)) return texture;
    // The built-in resources list no image kind of their own: "<name>.png" of the Resources folder.
    if (!StaysInside(name)) return nullptr;
    const std::string path = Application::ResourcesPath() + "/" + name + Texture2D::kPngExtension;
    const auto bytes = FileUtil::ReadAllBytes(path);
    if (!bytes) return nullptr;
    // A damaged PNG ends as a logged error and null, so the exception does not reach the caller.
    try {
        auto texture = Texture2D::FromPng(*bytes, path);
        texture->SetName(FileUtil::FileName(name));
        return texture;
    } catch (const std::exception& e) {
        EngineLog::LogError(std::string("ScreenShot: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<Texture2D> ScreenShot::AddLogo(const std::shared_ptr<Texture2D>& src,
                                               const std::shared_ptr<Texture2D>& logo, std::int32_t offset,
                                               const std::string& filename) {
    if (IsNull(src)) return nullptr;
    // Without a logo the stamping is skipped, but src is still applied, written and returned.
    if (!IsNull(logo)) {
        const std::int32_t width = src->Width();
        const std::int32_t height = src->Height();
        for (std::int32_t i = 0; i < logo->Height(); ++i) {
            for (std::int32_t j = 0; j < logo->Width(); ++j) {
                const Color32 pixel = logo->GetPixel32(j, i);
                if (pixel.a < kLogoAlphaMin) continue;
                // Counted in 64 bits so an extreme offset cannot overflow. In a 100 by 80 picture
                // with offset 10, logo pixel (5, 3) lands on (85, 67). With offset 0, column 0
                // gives x = width and is skipped.
                const std::int64_t x = std::int64_t{width} - offset - j;
                const std::int64_t y = std::int64_t{height} - offset - i;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                src->SetPixel32(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), pixel);
            }
        }
    }
    // The stamped pixels stay in src even when the write below fails and null is returned.
    src->Apply();
    if (!WritePng(*src, Application::PersistentDataPath(), filename)) return nullptr;
    return src;
}

std::shared_ptr<Texture2D> ScreenShot::RotateTexture(const std::shared_ptr<Texture2D>& texture, float degrees) {
    if (IsNull(texture)) return nullptr;
    const std::int32_t w = texture->Width();
    const std::int32_t h = texture->Height();
    // Single precision as the rule is stated: at right angles the cosine's rounding error vanishes in the sums.
    const float radians = degrees / 57.295776f;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const auto source = texture->GetPixels32();
    // Starts fully transparent, so each pixel skipped in the loop stays that way.
    std::vector<Color32> pixels(source.size(), Color32(0, 0, 0, 0));
    const std::int32_t halfW = w / 2;
    const std::int32_t halfH = h / 2;
    // Walks the target pixels and looks up the source of each, so the turned picture gets no holes
    // between pixels.
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const auto dy = static_cast<float>(y - halfH);
            const auto dx = static_cast<float>(x - halfW);
            // Turns the target's offset from the centre back to a source position. In a 4 by 4
            // picture at 90 degrees, target (3, 2) has dx 1 and dy 0, giving row 1 and column 2.
            const float row = c * dy - s * dx + static_cast<float>(halfH);
            const float column = s * dy + c * dx + static_cast<float>(halfW);
            // An infinite or NaN angle ends up here; converting such a value to an integer would
            // be undefined.
            if (!std::isfinite(row) || !std::isfinite(column)) continue;
            // Truncation goes towards zero, so a position of -0.5 becomes 0 and still takes the
            // edge pixel.
            const auto sy = static_cast<std::int64_t>(std::trunc(row));
            const auto sx = static_cast<std::int64_t>(std::trunc(column));
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            // Pixels are stored row by row, so the index is y * w + x; widening first keeps the
            // product from overflowing 32 bits.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                source[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)];
        }
    }
    // The format needs an alpha channel to keep the uncovered corners transparent.
    auto result = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    result->SetPixels32(pixels);
    result->Apply();
    return result;
}

}  // namespace vornel::game
