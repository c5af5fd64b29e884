/*
 * Registers SkinnedMeshRenderer with Renderer as its base, so that the base members need no
 * repetition here.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel {

void ReflectSkinnedMeshRenderer() {
    using Bones = lua::Array<std::shared_ptr<Transform>>;
    auto b = TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    b.Base<Renderer>()
        .Constructor<>()
        .Field("rootBone", &SkinnedMeshRenderer::rootBone)
        .Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
    // The bone list is a property with conversion lambdas because it crosses into scripts as a
    // lua::Array; assigning it replaces the whole list.
    reflection::Property<SkinnedMeshRenderer, Bones>(
        b.Info(), "bones", [](SkinnedMeshRenderer& r) { return Bones(r.bones); },
        [](SkinnedMeshRenderer& r, const Bones& bones) { r.bones = bones; });
}

}  // namespace vornel
