#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/FrameworkComponent.h"

namespace vornel {
class Camera;
class Texture2D;
}  // namespace vornel

namespace vornel::ui {
class UiObject;
}

namespace vornel::game {

// Screenshots, UI captures, logo stamping and texture rotation. A PNG that cannot be written (a folder that
// cannot be made or written, a file name that leaves the folder) is an error in the engine log naming the path,
// and the operation returns its "none" value (the empty path or null) so that callers can tell.
class ScreenShot : public fw::FrameworkComponent {
public:
    // The painting-mode requester of UI captures.
    static constexpr std::int32_t kPaintingRequester = 1024;

    const TypeInfo* Type() const override;

    // Renders the camera (the UI stage camera's when none is given) at the screen's size into an RGB texture and
    // writes it as "Screenshot.png" in the persistent data folder on Android and iOS, in the content folder
    // elsewhere. Returns the file's path; empty when there is no camera or the file cannot be written.
    static std::string CaptureCamera(const std::shared_ptr<Camera>& camera);
    // Puts the UI object into painting mode (requester 1024, no margin): the toolkit draws it offscreen.
    static void CaptureUIImage(const std::shared_ptr<ui::UiObject>& ui);
    // Reads the offscreen picture of a CaptureUIImage into a new RGB texture of its size, leaves painting mode
    // (requester 1024) and writes the PNG to the persistent data folder + "/" + filename. Null when the object
    // was not captured or the file cannot be written.
    static std::shared_ptr<Texture2D> GetCaptureUIImag(const std::shared_ptr<ui::UiObject>& ui,
                                                       const std::string& filename);
    // A texture of the built-in resources: a texture asset of that name, else the image "<name>.png" of the
    // Resources folder; null when there is none.
    static std::shared_ptr<Texture2D> CreateTexture2D(const std::string& name);
    // Stamps the logo into the top-right corner of src, `offset` pixels in from both edges and turned by 180
    // degrees: logo pixel (column j, row i) with alpha >= 10 goes to (width - offset - j, height - offset - i);
    // pixels landing outside src are skipped. Applies src, writes its PNG to the persistent data folder + "/" +
    // filename and returns src (null when the file cannot be written).
    static std::shared_ptr<Texture2D> AddLogo(const std::shared_ptr<Texture2D>& src,
                                              const std::shared_ptr<Texture2D>& logo, std::int32_t offset,
                                              const std::string& filename);
    // A new RGBA texture of the same size: the picture turned by `degrees` about its centre (integer halves),
    // transparent where no source pixel lands.
    static std::shared_ptr<Texture2D> RotateTexture(const std::shared_ptr<Texture2D>& texture, float degrees);

    // The folder CaptureCamera writes to.
    static std::string CaptureFolder();
    // Encodes and writes the texture; false (with the error logged) when the name leaves the folder or the file
    // cannot be written.
    static bool WritePng(const Texture2D& texture, const std::string& folder, const std::string& filename,
                         std::string* path = nullptr);
};

}  // namespace vornel::game
