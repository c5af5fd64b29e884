#pragma once

#include <memory>
#include <vector>

#include "platform/behavior/SharedValue.h"
#include "platform/engine/SceneObject.h"

namespace vornel::bt {

// A tree variable holding a list of scene object references; destroyed objects read as none.
class SharedSceneObjectList final : public SharedValue<SharedSceneObjectList, std::vector<Ref<SceneObject>>> {
public:
    static constexpr const char* kKind = "SharedSceneObjectList";
    using SharedValue::SharedValue;
    explicit SharedSceneObjectList(const std::vector<std::shared_ptr<SceneObject>>& objects)
        : SharedValue(std::vector<Ref<SceneObject>>(objects.begin(), objects.end())) {}
};

}  // namespace vornel::bt
