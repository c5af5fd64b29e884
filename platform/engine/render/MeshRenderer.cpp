/*
 * Finds the TypeInfo registered for MeshRenderer, giving instances their runtime type.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/core/Type.h"

namespace vornel {

const TypeInfo* MeshRenderer::Type() const { return TypeRegistry::Instance().Find<MeshRenderer>(); }

}  // namespace vornel
