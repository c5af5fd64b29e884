#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/present/ScreenModel.h"

namespace vornel::ui {

class ImageCanvas;
class UiObject;

// Writes the UI as PNG images: the root's visible tree drawn with cairo and pango at the screen's size (the root's
// content scale and position applied, as the toolkit places everything in screen pixels), children in drawing
// order, alpha and visibility respected. Texts use their colour, size, alignment and outline (fonts fall back to a
// family with Chinese glyphs, then sans serif); images and loaders draw their texture's PNG bytes scaled into their
// rectangle; progress bars draw a track, a fill and their title; buttons a rounded rectangle with their title;
// smaller components a light panel, so boxes stand out; movie clips a spinner mark; graphs their shape.
//
// Frame() (once per engine frame, main thread) writes "frame-000120.png" every `every` frames and
// "frame-000120-box.png" whenever a box opens (from the screen model), into `folder`, numbered by the engine's frame
// count. The folder is made when missing; a file that cannot be written is an error in the engine log, once, and
// the run goes on.
class ImagePresenter {
public:
    struct Options {
        std::string folder;
        // Every this many frames; 0: only when a box opens.
        std::int64_t every = 0;
        bool onBox = true;
        // The picture's size; 0: the engine's screen.
        int width = 0;
        int height = 0;
        Color background{0.35f, 0.39f, 0.43f, 1};
        // Where the model comes from; default ScreenDescribers::Describe.
        std::function<ScreenModel()> describe;
    };

    ImagePresenter();
    explicit ImagePresenter(Options options);

    void Frame();
    // One image of the UI now; false with the reason in the engine log (and `error` when given).
    bool Capture(const std::string& path, std::string* error = nullptr);
    // Draws the UI onto a canvas of the picture's size.
    std::unique_ptr<ImageCanvas> Draw() const;

    // "frame-000120.png", or with `suffix` "frame-000120-box.png".
    static std::string FileName(std::int64_t frame, const std::string& suffix = {});
    // The number of images written.
    std::int64_t Written() const { return written_; }

private:
    bool Write(const std::string& name);

    Options options_;
    std::optional<ScreenBox> box_;
    std::int64_t written_ = 0;
    bool failureLogged_ = false;
};

}  // namespace vornel::ui
