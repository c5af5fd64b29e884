/*
 * Manages a component's children, controllers and transitions, and keeps the display nodes in step
 * with them. The child list holds index order, while drawing order is worked out from it on
 * demand. Display nodes are made late: GetDisplayObject attaches those of all present children,
 * and later changes move one node at a time through PlaceChildDisplay. Whether a child shows is
 * decided in RefreshShown from its controller's selected page. Components from a package are put
 * together by ConstructFromDescription, whose order of steps matters.
 */
#include "platform/uikit/UiComponent.h"

#include <algorithm>
#include <map>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiTransition.h"

namespace vornel::ui {

UiComponent::UiComponent(std::string name) : UiObject(std::move(name)) {}

UiComponent::~UiComponent() = default;

const TypeInfo* UiComponent::Type() const { return TypeRegistry::Instance().Find<UiComponent>(); }

// Sorts a copy, so child indices stay as they are. The sort must be stable to keep siblings of
// equal sorting order in child order: A, B, C with orders 0, 5, 0 are drawn as A, C, B.
std::vector<std::shared_ptr<UiObject>> UiComponent::ChildrenInDrawingOrder() const {
    auto order = children_;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a->SortingOrder() < b->SortingOrder(); });
    return order;
}

std::shared_ptr<UiObject> UiComponent::AddChild(const std::shared_ptr<UiObject>& child) {
    return AddChildAt(child, NumChildren());
}

std::shared_ptr<UiObject> UiComponent::AddChildAt(const std::shared_ptr<UiObject>& child, int index) {
    // Besides null and disposed objects, the component itself and its ancestors are refused, since
    // a loop in the tree would make walks up the parents endless.
    if (!child || child->IsDisposed() || IsDisposed() || child.get() == this) return nullptr;
    if (auto asComponent = std::dynamic_pointer_cast<UiComponent>(child);
        asComponent && asComponent->IsAncestorOf(this))
        return nullptr;
    auto old = child->Parent();
    // A child that is already here only changes its place; it is not removed and inserted again.
    if (old.get() == this) {
        SetChildIndex(child, index);
        return child;
    }
    if (old) old->RemoveChild(child);
    InsertChild(child, index);
    return child;
}

// The parent is set before the child is shown and placed, because PlaceChildDisplay ignores an
// object whose parent is not this component. Without a display node yet, placing is left to
// GetDisplayObject.
void UiComponent::InsertChild(const std::shared_ptr<UiObject>& child, int index) {
    index = std::clamp(index, 0, NumChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = SharedAs<UiComponent>();
    RefreshShown(*child);
    if (displayObject_) PlaceChildDisplay(*child);
    HandleChildrenChanged();
}

std::shared_ptr<UiObject> UiComponent::RemoveChild(const std::shared_ptr<UiObject>& child, bool dispose) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return nullptr;
    // This copy keeps the child alive after the erase. It is also needed because the argument may
    // refer to an element of children_ itself, as in RemoveChildren, and the erase shifts those
    // elements.
    auto keep = *it;
    children_.erase(it);
    keep->parent_.reset();
    // Lifts the hiding done by a controller here, so the child does not stay hidden under its next
    // parent.
    keep->SetShownByController(true);
    if (displayObject_ && keep->displayObject_ && keep->displayObject_->Parent() == displayObject_)
        Container()->RemoveChild(keep->displayObject_);
    HandleChildrenChanged();
    if (dispose) keep->Dispose();
    return keep;
}

// An index out of range gives a null child, which is never in the list, so the result is null.
std::shared_ptr<UiObject> UiComponent::RemoveChildAt(int index, bool dispose) {
    return RemoveChild(GetChildAt(index), dispose);
}

void UiComponent::RemoveChildren(int beginIndex, int endIndex, bool dispose) {
    if (children_.empty()) return;
    if (endIndex < 0 || endIndex >= NumChildren()) endIndex = NumChildren() - 1;
    beginIndex = std::max(beginIndex, 0);
    // Removes at beginIndex each time because later children move down; i only counts the
    // removals. With five children, 1 to 3 removes index 1 three times and leaves the first and
    // the last. The second condition ends the loop if the list runs short.
    for (int i = beginIndex; i <= endIndex && beginIndex < NumChildren(); ++i)
        RemoveChild(children_[static_cast<std::size_t>(beginIndex)], dispose);
}

std::shared_ptr<UiObject> UiComponent::GetChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->Name() == name) return c;
    return nullptr;
}

std::shared_ptr<UiObject> UiComponent::GetChildAt(int index) const {
    if (index < 0 || index >= NumChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int UiComponent::GetChildIndex(const std::shared_ptr<UiObject>& child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void UiComponent::SetChildIndex(const std::shared_ptr<UiObject>& child, int index) {
    int current = GetChildIndex(child);
    if (current < 0) return;
    children_.erase(children_.begin() + current);
    // The index applies to the list without the child: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, NumChildren());
    children_.insert(children_.begin() + index, child);
    if (displayObject_) PlaceChildDisplay(*child);
    HandleChildrenChanged();
}

bool UiComponent::IsAncestorOf(const UiObject* object) const {
    if (!object) return false;
    // Starts at the parent, so an object does not count as its own ancestor.
    for (auto p = object->Parent(); p; p = p->Parent())
        if (p.get() == this) return true;
    return false;
}

std::shared_ptr<UiController> UiComponent::GetController(const std::string& name) const {
    for (const auto& c : controllers_)
        if (c->Name() == name) return c;
    return nullptr;
}

std::shared_ptr<UiController> UiComponent::GetControllerAt(int index) const {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[static_cast<std::size_t>(index)];
}

void UiComponent::AddController(const std::shared_ptr<UiController>& controller) {
    if (!controller || IsDisposed()) return;
    if (auto old = controller->Parent()) {
        if (old.get() == this) return;
        old->RemoveController(controller);
    }
    controller->parent_ = SharedAs<UiComponent>();
    controllers_.push_back(controller);
    // Children may already be bound to this name; until now they were shown for lack of a
    // controller, and from here its page decides.
    ApplyController(controller.get());
}

void UiComponent::RemoveController(const std::shared_ptr<UiController>& controller) {
    auto it = std::find(controllers_.begin(), controllers_.end(), controller);
    if (it == controllers_.end()) return;
    controllers_.erase(it);
    controller->parent_.reset();
    // Runs after the erase, so the lookup by name no longer finds this controller and its children
    // are shown, unless another controller has the same name.
    for (const auto& c : children_)
        if (c->DisplayController() == controller->Name()) RefreshShown(*c);
}

std::shared_ptr<UiTransition> UiComponent::GetTransition(const std::string& name) const {
    for (const auto& t : transitions_)
        if (t->Name() == name) return t;
    return nullptr;
}

std::shared_ptr<UiTransition> UiComponent::GetTransitionAt(int index) const {
    if (index < 0 || index >= static_cast<int>(transitions_.size())) return nullptr;
    return transitions_[static_cast<std::size_t>(index)];
}

void UiComponent::AddTransition(const std::shared_ptr<UiTransition>& transition) {
    if (!transition || IsDisposed()) return;
    if (auto old = transition->Owner(); old && old.get() != this) {
        // Stopped while it still belongs to the old component; only then does it change lists and
        // owner.
        transition->Stop(false, false);
        std::erase(old->transitions_, transition);
    } else if (old) {
        return;
    }
    transition->owner_ = SharedAs<UiComponent>();
    transitions_.push_back(transition);
}

// The cast relies on CreateDisplayObject returning a DisplayContainer, so an override must return
// one too.
std::shared_ptr<DisplayContainer> UiComponent::Container() {
    return std::static_pointer_cast<DisplayContainer>(GetDisplayObject());
}

std::shared_ptr<DisplayObject> UiComponent::GetDisplayObject() {
    if (displayObject_) return displayObject_;
    UiObject::GetDisplayObject();
    auto container = std::static_pointer_cast<DisplayContainer>(displayObject_);
    // The container is new, so appending in drawing order is enough. Asking each child for its
    // node builds the nodes of the whole subtree.
    for (const auto& c : ChildrenInDrawingOrder()) container->AddChild(c->GetDisplayObject());
    return displayObject_;
}

std::shared_ptr<DisplayObject> UiComponent::CreateDisplayObject() {
    return std::make_shared<DisplayContainer>(Name());
}

void UiComponent::PlaceChildDisplay(UiObject& child) {
    if (!displayObject_ || child.Parent().get() != this) return;
    auto container = std::static_pointer_cast<DisplayContainer>(displayObject_);
    auto node = child.GetDisplayObject();
    // Taken out first so that the scan below neither meets the child's own node nor yields an
    // index that is off by one.
    if (node->Parent() == container) container->RemoveChild(node);
    // Before the first node of a sibling drawn later.
    std::map<const UiObject*, int> rank;
    int k = 0;
    for (const auto& c : ChildrenInDrawingOrder()) rank[c.get()] = k++;
    const int mine = rank[&child];
    int index = container->NumChildren();
    for (int i = 0; i < container->NumChildren(); ++i) {
        // Nodes without an owner, or whose owner is not a child here, are passed over and keep
        // their place. With nodes A and B of sorting orders 0 and 5, a new C of order 0 gets rank
        // 1 and B rank 2, so C goes in at index 1, before B.
        auto owner = container->GetChildAt(i)->Owner();
        auto it = owner ? rank.find(owner.get()) : rank.end();
        if (it != rank.end() && it->second > mine) {
            index = i;
            break;
        }
    }
    container->AddChildAt(node, index);
}

UiEventListener& UiComponent::OnDrop() { return *OnDropPtr(); }

std::shared_ptr<UiEventListener> UiComponent::OnDropPtr() {
    if (!onDrop_) onDrop_ = std::make_shared<UiEventListener>("onDrop", SharedAs<UiObject>());
    return onDrop_;
}

std::int64_t UiComponent::AddDropListener(UiEventListener::Callback callback) {
    // A disposed component takes no listener and returns 0.
    if (IsDisposed()) return 0;
    return OnDrop().Add(std::move(callback));
}

void UiComponent::ApplyController(const UiController* controller) {
    for (const auto& c : children_)
        if (!controller || c->DisplayController() == controller->Name()) RefreshShown(*c);
}

// A child bound to no controller, or to a name not found here, is shown. Otherwise the selected
// index must be in its page list: pages 0 and 2 show it on page 2 and hide it on page 1, and an
// empty list hides it on every page.
void UiComponent::RefreshShown(UiObject& child) const {
    bool shown = true;
    if (!child.DisplayController().empty()) {
        if (auto controller = GetController(child.DisplayController())) {
            const auto& pages = child.DisplayPages();
            shown = std::find(pages.begin(), pages.end(), controller->SelectedIndex()) != pages.end();
        }
    }
    child.SetShownByController(shown);
}

bool UiComponent::HitTestLocal(const Vector2& point) const { return opaque_ && UiObject::HitTestLocal(point); }

void UiComponent::RemoveEventListeners() {
    UiObject::RemoveEventListeners();
    // Cleared, not dropped, so pointers handed out by OnDropPtr still refer to the listener in
    // use.
    if (onDrop_) onDrop_->Clear();
}

void UiComponent::Dispose() {
    if (IsDisposed()) return;
    // Transitions go first, while the children still exist. This loop and the one over the
    // children run on copies, so a Dispose that alters the member list cannot break the iteration.
    for (const auto& t : std::vector(transitions_)) t->Dispose();
    transitions_.clear();
    for (const auto& c : std::vector(children_)) c->Dispose();
    for (const auto& c : controllers_) c->Dispose();
    controllers_.clear();
    UiObject::Dispose();
}

void UiComponent::ConstructFromDescription(const ComponentDescription& description, int depth) {
    auto item = PackageItem();
    auto package = item ? item->Owner() : nullptr;
    opaque_ = description.opaque;
    // The initial pages wait here until the children exist and are bound to their controllers.
    std::vector<std::pair<std::shared_ptr<UiController>, int>> selections;
    for (const auto& cd : description.controllers) {
        auto controller = std::make_shared<UiController>(cd.name);
        for (const auto& page : cd.pages) controller->AddPage(page);
        AddController(controller);
        selections.emplace_back(controller, cd.selected);
    }
    // Children are created by the package, so a component without a package item gets none. The
    // depth grows by one with each nested level.
    if (package) {
        for (const auto& cd : description.children) {
            auto child = package->CreateChild(cd, depth + 1);
            // A child that could not be created is left out and the rest are still built.
            if (!child) continue;
            AddChild(child);
            if (!cd.controller.empty()) child->SetDisplayPages(cd.controller, cd.pages);
        }
    }
    for (const auto& [controller, selected] : selections)
        if (selected >= 0 && selected < controller->PageCount()) controller->SetSelectedIndex(selected);
    ApplyController();
    // Comes after the children and the selected pages, so an extension finds both; a button sets
    // its "up" or "down" page here, over the selection made above.
    ConstructExtension();
    // Transitions come last because one with autoPlay starts at once, and by now the children and
    // their pages are in place.
    for (const auto& td : description.transitions) {
        auto transition = std::make_shared<UiTransition>(td.name);
        for (const auto& it : td.items) transition->AddItem(it);
        transition->SetAutoPlay(td.autoPlay);
        transition->SetAutoPlayTimes(td.times);
        AddTransition(transition);
        if (td.autoPlay) transition->Play(td.times, 0, {});
    }
}

}  // namespace vornel::ui
