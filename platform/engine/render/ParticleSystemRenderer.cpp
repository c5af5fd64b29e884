/*
 * Finds the TypeInfo registered for ParticleSystemRenderer, giving instances their runtime type.
 */
#include "platform/engine/render/ParticleSystemRenderer.h"

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* ParticleSystemRenderer::Type() const { return TypeRegistry::Instance().Find<ParticleSystemRenderer>(); }

}  // namespace vornel
