/*
 * Walks the given objects, marks their mesh renderers as batched under the root's transform and
 * counts the newly marked ones.
 */
#include "platform/engine/render/StaticBatching.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace vornel {

std::int32_t StaticBatching::Combine(const std::vector<std::shared_ptr<SceneObject>>& objects,
                                     const std::shared_ptr<SceneObject>& root) {
    std::int32_t joined = 0;
    // A null root still lets the objects be marked, with a null transform.
    auto rootTransform = IsNull(root) ? nullptr : root->GetTransform();
    for (const auto& o : objects) {
        if (IsNull(o)) continue;
        for (const auto& r : o->GetComponentsInChildren<MeshRenderer>(false)) {
            // Keeps the count right when the list names both a parent and its child.
            if (r->InStaticBatch()) continue;
            r->MarkStaticBatched(rootTransform);
            ++joined;
        }
    }
    return joined;
}

std::int32_t StaticBatching::Combine(const std::shared_ptr<SceneObject>& root) { return Combine({root}, root); }

}  // namespace vornel
