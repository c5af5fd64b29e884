/*
 * Renders the toolkit's visible tree to PNG files, on request or on a per-frame schedule. Capture
 * and Write share Draw, which paints the root on a fresh canvas, while Frame decides when to write
 * and under which name. Frame compares the current box with the one kept from its previous call,
 * so skipped calls can hide an opening.
 */
#include "platform/uikit/present/ImagePresenter.h"

#include <cstdio>

#include "platform/core/FileUtil.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/uikit/UiRoot.h"
#include "platform/uikit/present/ImageCanvas.h"
#include "platform/uikit/present/ScreenDescribers.h"
#include "platform/uikit/present/UiPainter.h"

namespace vornel::ui {

ImagePresenter::ImagePresenter() : ImagePresenter(Options{}) {}

ImagePresenter::ImagePresenter(Options options) : options_(std::move(options)) {
    if (!options_.describe) options_.describe = [] { return ScreenDescribers::Describe(); };
}

// Leading zeros keep the names in frame order when sorted: 120 gives 000120, and frames from
// 1000000 on simply take more digits.
std::string ImagePresenter::FileName(std::int64_t frame, const std::string& suffix) {
    char number[32];
    std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(frame));
    return std::string("frame-") + number + (suffix.empty() ? "" : "-" + suffix) + ".png";
}

std::unique_ptr<ImageCanvas> ImagePresenter::Draw() const {
    const int width = options_.width > 0 ? options_.width : Screen::Width();
    const int height = options_.height > 0 ? options_.height : Screen::Height();
    auto canvas = std::make_unique<ImageCanvas>(width, height);
    canvas->Clear(options_.background);
    UiPainter(*canvas).Paint(UiRoot::Instance());
    return canvas;
}

bool ImagePresenter::Capture(const std::string& path, std::string* error) {
    std::string reason;
    const bool ok = Draw()->WritePng(path, reason);
    if (ok) {
        ++written_;
        return true;
    }
    // Unlike in Write, every failure here is logged.
    if (error) *error = reason;
    EngineLog::LogError("screenshot: cannot write " + path + ": " + reason);
    return false;
}

void ImagePresenter::Frame() {
    if (options_.folder.empty()) return;
    const std::int64_t frame = Time::FrameCount();
    if (options_.onBox) {
        ScreenModel model = options_.describe();
        const bool opened = model.box && model.box != box_;
        // Stored even when no box is open, so a box that closes and later opens again counts as
        // opened.
        box_ = std::move(model.box);
        if (opened) Write(FileName(frame, "box"));
    }
    // Frame 0 divides evenly too and gets a picture. A box picture of the same frame keeps its own
    // file through the suffix.
    if (options_.every > 0 && frame % options_.every == 0) Write(FileName(frame));
}

bool ImagePresenter::Write(const std::string& name) {
    const std::string path = FileUtil::Join(options_.folder, name);
    std::string reason;
    if (Draw()->WritePng(path, reason)) {
        ++written_;
        return true;
    }
    if (!failureLogged_) {
        failureLogged_ = true;
        EngineLog::LogError("screenshot: cannot write " + path + ": " + reason +
                            " (further images that fail are not reported)");
    }
    return false;
}

}  // namespace vornel::ui
