/*
 * Registers ParticleSystemRenderer for reflection, derived from Renderer and constructible without
 * arguments.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/render/ParticleSystemRenderer.h"

namespace vornel {

void ReflectParticleSystemRenderer() {
    TypeBuilder<ParticleSystemRenderer>("ParticleSystemRenderer").Base<Renderer>().Constructor<>();
}

}  // namespace vornel
