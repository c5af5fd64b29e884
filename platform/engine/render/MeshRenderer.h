#pragma once

#include "platform/engine/render/Renderer.h"

namespace vornel {

// Draws the object's mesh; headless, its box is the renderer's local bounds.
class MeshRenderer final : public Renderer {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel
