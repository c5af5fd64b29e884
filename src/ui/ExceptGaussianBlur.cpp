/*
 * Records which camera the object is bound to and counts the requests to rebuild its drawing.
 */
#include "src/ui/ExceptGaussianBlur.h"

#include "platform/engine/SceneObject.h"

namespace vornel::game {

void ExceptGaussianBlur::SetCamera(const std::shared_ptr<SceneObject>& camera) { camera_ = camera; }

void ExceptGaussianBlur::UpdateCamera() { ++updates_; }

}  // namespace vornel::game
