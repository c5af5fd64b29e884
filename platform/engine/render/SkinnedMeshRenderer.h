#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Renderer.h"

namespace vornel {

class Transform;

// Draws a mesh bent by bones. Its local bounds are in the space of the root bone when one is set.
class SkinnedMeshRenderer final : public Renderer {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<Transform> BoundsTransform() const override;

    std::vector<std::shared_ptr<Transform>> bones;
    std::shared_ptr<Transform> rootBone;
    bool updateWhenOffscreen = false;
};

}  // namespace vornel
