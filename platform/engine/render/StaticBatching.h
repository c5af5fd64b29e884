#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vornel {

class SceneObject;

// Merging static scenery into draw batches. Headless, every mesh renderer on the given objects and their active
// descendants is marked as part of a static batch under the root (Renderer::InStaticBatch); objects and
// renderers already batched are left alone. Returns how many renderers joined a batch.
class StaticBatching {
public:
    static std::int32_t Combine(const std::vector<std::shared_ptr<SceneObject>>& objects,
                                const std::shared_ptr<SceneObject>& root);
    static std::int32_t Combine(const std::shared_ptr<SceneObject>& root);
};

}  // namespace vornel
