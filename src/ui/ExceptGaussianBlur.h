#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace vornel {
class SceneObject;
}

namespace vornel::game {

// Keeps its object sharp over the GaussianBlur of a camera: the object is drawn after that camera's image
// effects. State for presenters (see GaussianBlur): the camera it is bound to, and how often its drawing was
// rebuilt.
class ExceptGaussianBlur : public Component {
public:
    const TypeInfo* Type() const override;

    // Binds the object's drawing to the camera's object (the UI stage camera for forms).
    void SetCamera(const std::shared_ptr<SceneObject>& camera);
    // Rebuilds the drawing after the object's children changed.
    void UpdateCamera();

    std::shared_ptr<SceneObject> Camera() const { return camera_.Lock(); }
    std::int32_t UpdateCount() const { return updates_; }

private:
    Ref<SceneObject> camera_;
    std::int32_t updates_ = 0;
};

}  // namespace vornel::game
