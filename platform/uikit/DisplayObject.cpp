/*
 * Gives a display node its scene object, the host, only when GameObject is first asked for one.
 * The host hangs under the parent's host, or under the stage's when the node has no parent. Once
 * it exists, SetName, Reparent and Dispose carry the node's changes over to it.
 */
#include "platform/uikit/DisplayObject.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

DisplayObject::DisplayObject(std::string name) : name_(std::move(name)) {}

DisplayObject::~DisplayObject() = default;

const TypeInfo* DisplayObject::Type() const { return TypeRegistry::Instance().Find<DisplayObject>(); }

// Without a host the name is just stored, and MakeHost uses it later.
void DisplayObject::SetName(const std::string& name) {
    name_ = name;
    if (HasGameObject()) host_->SetName(name);
}

std::shared_ptr<UiObject> DisplayObject::Owner() const { return owner_.Lock(); }

void DisplayObject::SetOwner(const std::shared_ptr<UiObject>& owner) { owner_ = owner; }

void DisplayObject::RemoveFromParent() {
    if (auto parent = Parent()) parent->RemoveChild(SharedAs<DisplayObject>());
}

std::shared_ptr<SceneObject> DisplayObject::GameObject() {
    if (IsDisposed()) return nullptr;
    if (!IsNull(host_)) return host_;
    host_ = MakeHost();
    return host_;
}

bool DisplayObject::HasGameObject() const { return !IsNull(host_); }

std::shared_ptr<SceneObject> DisplayObject::MakeHost() {
    auto parent = Parent();
    // Asking the parent creates its host too if needed, so for a leaf in A > B > C the hosts are
    // made in the order A, B, C.
    auto parentHost = parent ? parent->GameObject() : Stage::Instance()->GameObject();
    return SceneObject::Create(name_.empty() ? "DisplayObject" : name_,
                               parentHost ? parentHost->GetTransform() : nullptr);
}

void DisplayObject::Reparent() {
    // A node without a host has nothing to move: MakeHost looks up the parent when the time comes.
    if (IsDisposed() || !HasGameObject()) return;
    auto parent = Parent();
    auto parentHost = parent ? parent->GameObject() : Stage::Instance()->GameObject();
    // The fallback host can be this node's own, and a transform must not become its own parent.
    if (!parentHost || parentHost == host_) return;
    host_->GetTransform()->SetParent(parentHost->GetTransform(), false);
}

void DisplayObject::Dispose() {
    if (IsDisposed()) return;
    // Marked first, so that the Reparent triggered by RemoveChild returns at once instead of
    // moving a host that is about to be destroyed.
    MarkDestroyed();
    if (auto parent = Parent()) parent->RemoveChild(SharedAs<DisplayObject>());
    if (HasGameObject()) SceneObject::Destroy(host_);
    host_.reset();
}

}  // namespace vornel::ui
