#include "platform/uikit/UiObject.h"

#include <algorithm>

namespace vornel::ui {

void UiObject::Dispose() {
    if (IsDisposed()) return;
    MarkDestroyed();
    if (parent_) {
        auto self = std::static_pointer_cast<UiObject>(shared_from_this());
        parent_->RemoveChild(self, false);
    }
}

UiContainer::~UiContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<UiObject> UiContainer::GetChildAt(int index) const {
    if (index < 0 || index >= NumChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

void UiContainer::AddChild(const std::shared_ptr<UiObject>& child) {
    if (!child || child.get() == this) return;
    if (child->parent_) {
        auto old = child->parent_;
        old->RemoveChild(child, false);
    }
    child->parent_ = this;
    children_.push_back(child);
}

void UiContainer::RemoveChild(const std::shared_ptr<UiObject>& child, bool dispose) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    auto keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    if (dispose) keep->Dispose();
}

void UiContainer::RemoveChildren(int beginIndex, int endIndex, bool dispose) {
    if (children_.empty()) return;
    if (endIndex < 0 || endIndex >= NumChildren()) endIndex = NumChildren() - 1;
    beginIndex = std::max(beginIndex, 0);
    for (int i = beginIndex; i <= endIndex && beginIndex < NumChildren(); ++i) {
        auto child = children_[static_cast<std::size_t>(beginIndex)];
        RemoveChild(child, dispose);
    }
}

void UiContainer::Dispose() {
    if (IsDisposed()) return;
    auto children = children_;
    for (auto& c : children) RemoveChild(c, true);
    UiObject::Dispose();
}

}  // namespace vornel::ui
