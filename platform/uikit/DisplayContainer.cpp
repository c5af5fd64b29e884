/*
 * Keeps the ordered child list of a display node and each child's link back to its parent in step.
 * AddChildAt and RemoveChild do the real work, and the other add and remove calls go through them.
 * Both change the list and the link first and then call Reparent, which reads the new parent to
 * move the child's scene object.
 */
#include "platform/uikit/DisplayContainer.h"

#include <algorithm>

#include "platform/core/Type.h"

namespace vornel::ui {

DisplayContainer::DisplayContainer(std::string name) : DisplayObject(std::move(name)) {}

DisplayContainer::~DisplayContainer() {
    // Children held elsewhere outlive the container, so their link to it is cleared.
    for (auto& c : children_) c->parent_.reset();
}

const TypeInfo* DisplayContainer::Type() const { return TypeRegistry::Instance().Find<DisplayContainer>(); }

std::shared_ptr<DisplayObject> DisplayContainer::GetChildAt(int index) const {
    if (index < 0 || index >= NumChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int DisplayContainer::GetChildIndex(const std::shared_ptr<DisplayObject>& child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

std::shared_ptr<DisplayObject> DisplayContainer::AddChild(const std::shared_ptr<DisplayObject>& child) {
    return AddChildAt(child, NumChildren());
}

std::shared_ptr<DisplayObject> DisplayContainer::AddChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
    if (!child || child->IsDisposed() || IsDisposed()) return nullptr;
    // The walk starts at this container and goes up. Accepting a node found on the way would close
    // a loop in the tree, and walks like this one would never end.
    for (auto p = SharedAs<DisplayContainer>(); p; p = p->Parent())
        if (p == child) return nullptr;
    if (auto old = child->Parent()) {
        if (old.get() == this) {
            children_.erase(std::find(children_.begin(), children_.end(), child));
        } else {
            old->RemoveChild(child);
        }
    }
    // Clamped after the child has left its old place, so the index counts the list without it: in
    // [A, B, C], moving A to 2 gives [B, C, A], and AddChild's 3 becomes 2.
    index = std::clamp(index, 0, NumChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = SharedAs<DisplayContainer>();
    child->Reparent();
    return child;
}

std::shared_ptr<DisplayObject> DisplayContainer::RemoveChild(const std::shared_ptr<DisplayObject>& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return nullptr;
    // The copy keeps the node alive past the erase, and `child` may itself refer to the erased
    // element.
    auto keep = *it;
    children_.erase(it);
    keep->parent_.reset();
    keep->Reparent();
    return keep;
}

// A bad index yields null, which is never in the list, so the result is none.
std::shared_ptr<DisplayObject> DisplayContainer::RemoveChildAt(int index) { return RemoveChild(GetChildAt(index)); }

// Loops over a copy, since RemoveChild erases from children_; each child's host, if it has one,
// moves under the stage.
void DisplayContainer::Dispose() {
    if (IsDisposed()) return;
    // Nodes still here (native ones added by code) move out before this host goes, so their own hosts live on.
    for (const auto& c : std::vector(children_)) RemoveChild(c);
    DisplayObject::Dispose();
}

}  // namespace vornel::ui
