#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UiObject.h"

namespace vornel::ui {

class DisplayContainer;
class UiController;
class UiTransition;
struct ComponentDescription;

// A toolkit object with ordered children, controllers and transitions; the kind package components are made of.
//
// Children keep the order they were added in (GetChildAt, indices); drawing and hit testing go by sorting order
// first (higher later, hit first) and then by that order (later siblings over earlier ones). The component's
// display node is its `container` (DisplayContainer), which holds the display nodes of the children in drawing
// order; native nodes (a graph's model holder, say) sit there in their graph's place.
//
// A component is hit by a touch through its children; its own empty area counts only when it is `opaque`
// (package components are, unless their description says otherwise; components made by code are not).
class UiComponent : public UiObject {
public:
    explicit UiComponent(std::string name = {});
    ~UiComponent() override;
    const TypeInfo* Type() const override;

    int NumChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<UiObject>>& Children() const { return children_; }
    // The children as they are drawn: by sorting order, then child order.
    std::vector<std::shared_ptr<UiObject>> ChildrenInDrawingOrder() const;
    // Adding a child that has another parent moves it; adding the component itself or one of its ancestors is
    // refused (returns none). Returns the child.
    std::shared_ptr<UiObject> AddChild(const std::shared_ptr<UiObject>& child);
    // An index past the end appends; a negative one inserts first.
    virtual std::shared_ptr<UiObject> AddChildAt(const std::shared_ptr<UiObject>& child, int index);
    std::shared_ptr<UiObject> RemoveChild(const std::shared_ptr<UiObject>& child, bool dispose = false);
    std::shared_ptr<UiObject> RemoveChildAt(int index, bool dispose = false);
    // Removes the children from `beginIndex` to `endIndex` inclusive; an end below 0 or past the last child means
    // the last child.
    void RemoveChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    // The first child of that name, or none.
    std::shared_ptr<UiObject> GetChild(const std::string& name) const;
    // None when the index is out of range.
    std::shared_ptr<UiObject> GetChildAt(int index) const;
    // -1 when it is not a child.
    int GetChildIndex(const std::shared_ptr<UiObject>& child) const;
    void SetChildIndex(const std::shared_ptr<UiObject>& child, int index);
    bool IsAncestorOf(const UiObject* object) const;

    // Controllers, by name (none when there is none of that name) and in order.
    std::shared_ptr<UiController> GetController(const std::string& name) const;
    std::shared_ptr<UiController> GetControllerAt(int index) const;
    const std::vector<std::shared_ptr<UiController>>& Controllers() const { return controllers_; }
    // A controller of another component moves here.
    void AddController(const std::shared_ptr<UiController>& controller);
    void RemoveController(const std::shared_ptr<UiController>& controller);

    std::shared_ptr<UiTransition> GetTransition(const std::string& name) const;
    std::shared_ptr<UiTransition> GetTransitionAt(int index) const;
    const std::vector<std::shared_ptr<UiTransition>>& Transitions() const { return transitions_; }
    void AddTransition(const std::shared_ptr<UiTransition>& transition);

    // The component's display node, holding its children's nodes.
    std::shared_ptr<DisplayContainer> Container();
    std::shared_ptr<DisplayObject> GetDisplayObject() override;

    // Drop listeners: a drop goes to the first component with drop listeners from the touch target upward
    // (UiRoot::DeliverDrop); the context's data is the payload.
    UiEventListener& OnDrop();
    std::shared_ptr<UiEventListener> OnDropPtr();
    std::int64_t AddDropListener(UiEventListener::Callback callback);
    bool HasDropListeners() const { return onDrop_ && !onDrop_->IsEmpty(); }

    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Draw-call batching requested for the subtree (a flag for presenters).
    bool Batching() const { return batching_; }
    void SetBatching(bool on) { batching_ = on; }

    // Shows and hides the children bound to `controller` (or to any controller when none) by its page.
    void ApplyController(const UiController* controller = nullptr);

    // Moves a child's display node to its drawing position in the container (when the container exists).
    void PlaceChildDisplay(UiObject& child);

    void RemoveEventListeners() override;
    // Disposes the children first, then the controllers and transitions, then the component.
    void Dispose() override;

protected:
    friend class UiPackage;
    friend class UiObject;

    bool HitTestLocal(const Vector2& point) const override;
    std::shared_ptr<DisplayObject> CreateDisplayObject() override;
    // Builds children, controllers and transitions from a package component description.
    virtual void ConstructFromDescription(const ComponentDescription& description, int depth);
    // After the children exist: a kind binds its named children (a label's "title", a bar's "bar").
    virtual void ConstructExtension() {}
    // A child was added or removed (lists lay their items out).
    virtual void HandleChildrenChanged() {}
private:
    void InsertChild(const std::shared_ptr<UiObject>& child, int index);
    void RefreshShown(UiObject& child) const;

    std::vector<std::shared_ptr<UiObject>> children_;
    std::vector<std::shared_ptr<UiController>> controllers_;
    std::vector<std::shared_ptr<UiTransition>> transitions_;
    std::shared_ptr<UiEventListener> onDrop_;
    bool opaque_ = false;
    bool batching_ = false;
};

}  // namespace vornel::ui
