#pragma once

#include <memory>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}

namespace vornel::game {

// A video a form plays into a loader element: the object, kept across scene loads, that hosts the video player
// and its audio source.
class videoRes : public Object {
public:
    const TypeInfo* Type() const override;

    std::shared_ptr<SceneObject> video;
};

}  // namespace vornel::game
