#pragma once

#include "platform/behavior/SharedValue.h"
#include "platform/engine/SceneObject.h"

namespace vornel::bt {

// A tree variable referring to a scene object; it reads as none once the object is destroyed. It does not
// keep the object alive (a tree's "gameObject" is often the object that owns the tree).
class SharedSceneObject final : public SharedValue<SharedSceneObject, Ref<SceneObject>> {
public:
    static constexpr const char* kKind = "SharedSceneObject";
    using SharedValue::SharedValue;

    // The object, null when none or destroyed.
    std::shared_ptr<SceneObject> Get() const { return Value().Lock(); }
};

}  // namespace vornel::bt
