#pragma once

#include <memory>
#include <string>

#include "platform/uikit/DisplayObject.h"

namespace vornel::ui {

// A display node that shows an engine scene object (a 3D model) in the UI: setting `target` moves the target's
// transform under the holder's host (keeping its local position); clearing it, or setting another one, moves the
// old target out to the root of its scene (it is not destroyed: whoever made it decides). `supportStencil` asks
// presenters to clip the model by the UI's masks.
class ModelHolder : public DisplayObject {
public:
    explicit ModelHolder(std::string name = "ModelHolder");
    // A holder with a target already set.
    static std::shared_ptr<ModelHolder> Create(const std::shared_ptr<SceneObject>& target);
    const TypeInfo* Type() const override;

    std::shared_ptr<SceneObject> Target() const;
    void SetTarget(const std::shared_ptr<SceneObject>& target);
    bool SupportStencil() const { return supportStencil_; }
    void SetSupportStencil(bool on) { supportStencil_ = on; }

    // Lets the target go (as clearing it does), then disposes the node.
    void Dispose() override;

private:
    Ref<SceneObject> target_;
    bool supportStencil_ = false;
};

}  // namespace vornel::ui
