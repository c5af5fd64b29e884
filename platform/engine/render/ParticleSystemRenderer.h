#pragma once

#include "platform/engine/render/Renderer.h"

namespace vornel {

// Draws the particles of the particle system on the same object.
class ParticleSystemRenderer final : public Renderer {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel
