/*
 * Chooses the transform whose space holds the renderer's local bounds: the root bone when it is
 * usable, otherwise the base Renderer's choice.
 */
#include "platform/engine/render/SkinnedMeshRenderer.h"

#include "platform/core/Type.h"
#include "platform/engine/Transform.h"

namespace vornel {

const TypeInfo* SkinnedMeshRenderer::Type() const { return TypeRegistry::Instance().Find<SkinnedMeshRenderer>(); }

std::shared_ptr<Transform> SkinnedMeshRenderer::BoundsTransform() const {
    if (rootBone && !IsNull(rootBone)) return rootBone;
    return Renderer::BoundsTransform();
}

}  // namespace vornel
