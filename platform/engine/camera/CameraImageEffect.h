#pragma once

#include <memory>

namespace vornel {

class RenderTexture;

// A component on a camera's object that processes the camera's finished picture. Render calls the active and
// enabled effects of the object in component order, each from the previous one's output; the last writes into
// the camera's target (null: the screen). Components written without this interface take part through a
// reflected method OnCameraImage(source, destination).
class CameraImageEffect {
public:
    virtual ~CameraImageEffect() = default;
    virtual void OnCameraImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

}  // namespace vornel
