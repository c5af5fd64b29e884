/*
 * Keeps a borrowed scene object parented under the node's host, with SetTarget doing the attaching
 * and detaching for Create and Dispose alike.
 */
#include "platform/uikit/ModelHolder.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel::ui {

ModelHolder::ModelHolder(std::string name) : DisplayObject(std::move(name)) {}

std::shared_ptr<ModelHolder> ModelHolder::Create(const std::shared_ptr<SceneObject>& target) {
    auto holder = std::make_shared<ModelHolder>();
    holder->SetTarget(target);
    return holder;
}

const TypeInfo* ModelHolder::Type() const { return TypeRegistry::Instance().Find<ModelHolder>(); }

std::shared_ptr<SceneObject> ModelHolder::Target() const { return target_.Lock(); }

void ModelHolder::SetTarget(const std::shared_ptr<SceneObject>& target) {
    auto old = target_.Lock();
    // Detach only while the old target still sits under this host; one that was moved elsewhere
    // since keeps its new parent.
    if (old && old != target && HasGameObject() && old->Parent() == host_)
        old->GetTransform()->SetParent(nullptr, false);
    // A disposed holder takes no target, so GameObject() below is not asked for a host again.
    target_ = IsNull(target) || IsDisposed() ? nullptr : target;
    auto now = target_.Lock();
    if (!now) return;
    if (auto host = GameObject()) now->GetTransform()->SetParent(host->GetTransform(), false);
}

void ModelHolder::Dispose() {
    if (IsDisposed()) return;
    SetTarget(nullptr);
    DisplayObject::Dispose();
}

}  // namespace vornel::ui
