#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vornel::game {

// The blur of a camera's whole picture, behind menus. It sits on the UI stage camera (ui::Stage::Camera()); a
// presenter that draws that camera's picture finds it by its type name "GaussianBlur" and, while it is enabled,
// shows what lies under the UI blurred (the settings below say how much) with the objects of an enabled
// ExceptGaussianBlur bound to the same camera drawn sharp over it. The headless engine draws nothing itself, so
// this is state for the presenters.
class GaussianBlur : public Component {
public:
    static constexpr const char* kShaderName = "Hidden/Tev/GaussianBlur";

    const TypeInfo* Type() const override;

    float BlurRadius = 1;
    std::int32_t downSample = 4;
    std::int32_t iteration = 1;
};

}  // namespace vornel::game
