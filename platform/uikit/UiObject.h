#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/uikit/UiEventListener.h"

namespace vornel::tween {
class Tween;
}

namespace vornel::ui {

class DisplayObject;
class PropertySet;
class UiComponent;
class UiEventContext;
class UiPackageItem;

// A node of the toolkit's object tree: a rectangle in its parent's coordinates (origin top-left, y down, in
// root units), looks (alpha, visibility), input flags and listeners. Components (UiComponent) hold children.
//
// Geometry: (x, y) places the top-left corner in the parent, or, with `pivotAsAnchor`, the pivot point; the pivot
// (0..1 of the size) is also the centre of scaling. "Global" coordinates are stage coordinates: screen pixels,
// origin top-left, y down; the root (UiRoot) sits in the stage at its (x, y) and scales its content by the content
// scale factor. An object without a parent continues into its `home` when it has one.
//
// Visibility: `visible` is the object's own flag; `finalVisible` also needs every controller page binding of the
// object to show it (UiController). Hit tests and presenters use finalVisible (and the parents').
//
// Lifetime: the parent owns its children. Dispose removes the object from its parent, drops its listeners, kills
// its tweens, disposes its display object and marks it destroyed: every holder then reads it as none, a touch on it
// does nothing and a press on it clicks nothing.
class UiObject : public Object {
public:
    explicit UiObject(std::string name = {});
    ~UiObject() override;
    const TypeInfo* Type() const override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);

    // Geometry.
    float X() const { return x_; }
    float Y() const { return y_; }
    void SetX(float x) { SetPosition(x, y_); }
    void SetY(float y) { SetPosition(x_, y); }
    void SetPosition(float x, float y);
    Vector2 XY() const { return {x_, y_}; }
    void SetXY(const Vector2& xy) { SetPosition(xy.x, xy.y); }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float width) { SetSize(width, height_); }
    void SetHeight(float height) { SetSize(width_, height); }
    // Negative sizes count as 0.
    void SetSize(float width, float height);
    Vector2 Size() const { return {width_, height_}; }
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }
    void SetScaleX(float scale) { SetScale(scale, scaleY_); }
    void SetScaleY(float scale) { SetScale(scaleX_, scale); }
    void SetScale(float scaleX, float scaleY);
    float PivotX() const { return pivotX_; }
    float PivotY() const { return pivotY_; }
    bool PivotAsAnchor() const { return pivotAsAnchor_; }
    void SetPivotX(float x) { SetPivot(x, pivotY_, pivotAsAnchor_); }
    void SetPivotY(float y) { SetPivot(pivotX_, y, pivotAsAnchor_); }
    void SetPivotAsAnchor(bool asAnchor) { SetPivot(pivotX_, pivotY_, asAnchor); }
    void SetPivot(float x, float y, bool asAnchor = false);
    // The top-left corner in the parent's coordinates, pivot, anchor and scale applied.
    Vector2 TopLeftInParent() const;
    // The object's rectangle in stage coordinates (its scale and its parents' included).
    Rect GlobalRect() const;
    Vector2 LocalToGlobal(const Vector2& point) const;
    Vector2 GlobalToLocal(const Vector2& point) const;
    // Root coordinates: the root's own (root units, origin at the root's top-left).
    Vector2 LocalToRoot(const Vector2& point) const;
    Vector2 RootToLocal(const Vector2& point) const;
    // Whether a point in the object's own coordinates lies on it (inside its size).
    virtual bool HitTestLocal(const Vector2& point) const;
    // The object takes the root's size.
    void MakeFullScreen();
    // Places the object in the middle of its parent (of the root when it has none).
    void Center();

    // Looks and input.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible and shown by its controller page binding (the parents are not consulted).
    bool FinalVisible() const { return visible_ && shownByController_; }
    bool Touchable() const { return touchable_; }
    void SetTouchable(bool touchable) { touchable_ = touchable; }
    // Higher orders are drawn later and hit first among siblings; equal orders keep the child order.
    std::int32_t SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(std::int32_t order);

    // The tree.
    std::shared_ptr<UiComponent> Parent() const;
    void RemoveFromParent();
    // Whether the object is in the root's tree.
    bool OnStage() const;
    // Where a parentless object's global coordinates continue (set by code that shows it somewhere else).
    std::shared_ptr<UiObject> Home() const { return home_.Lock(); }
    void SetHome(const std::shared_ptr<UiObject>& home) { home_ = home; }

    // The package item the object was made from (none for objects made by code) and its address.
    std::shared_ptr<UiPackageItem> PackageItem() const { return packageItem_.lock(); }
    std::string ResourceURL() const;

    // A free slot for scripts: any value, kept as it is.
    const Any& Data() const { return data_; }
    void SetData(const Any& data) { data_ = data; }

    // The object's text and icon address, for the kinds that have them (text fields, labels, buttons, loaders);
    // the base keeps nothing.
    virtual std::string Text() const { return {}; }
    virtual void SetText(const std::string& text);
    virtual std::string Icon() const { return {}; }
    virtual void SetIcon(const std::string& icon);

    // Controller page binding: the object shows only while the named controller of its parent selects one of
    // `pages` (page indices). An empty controller name removes the binding.
    void SetDisplayPages(const std::string& controller, std::vector<int> pages);
    const std::string& DisplayController() const { return displayController_; }
    const std::vector<int>& DisplayPages() const { return displayPages_; }
    bool ShownByController() const { return shownByController_; }

    // The native display node that stands for the object (made on first use).
    virtual std::shared_ptr<DisplayObject> GetDisplayObject();

    // Listeners. Click rule: a click goes from the object the touch hit up through its parents; buttons on the way
    // do their own click work (sound, selection), and the first object on the way with click listeners gets
    // them called; objects above it are not told (see UiRoot).
    UiEventListener& OnClick();
    UiEventListener& OnDragStart();
    UiEventListener& OnDragMove();
    UiEventListener& OnDragEnd();
    std::shared_ptr<UiEventListener> OnClickPtr() { return ListenerPtr(onClick_, "onClick"); }
    std::shared_ptr<UiEventListener> OnDragStartPtr() { return ListenerPtr(onDragStart_, "onDragStart"); }
    std::shared_ptr<UiEventListener> OnDragMovePtr() { return ListenerPtr(onDragMove_, "onDragMove"); }
    std::shared_ptr<UiEventListener> OnDragEndPtr() { return ListenerPtr(onDragEnd_, "onDragEnd"); }
    std::int64_t AddClickListener(UiEventListener::Callback callback);
    std::int64_t AddClickListener(UiEventListener::Callback0 callback);
    bool RemoveClickListener(const UiEventListener::Callback& callback);
    bool RemoveClickListener(std::int64_t id);
    // The only-listener rule: every click listener goes and `callback` becomes the only one.
    std::int64_t SetOnlyClickListener(UiEventListener::Callback callback);
    std::int64_t SetOnlyClickListener(UiEventListener::Callback0 callback);
    void ClearClickListeners();
    bool HasClickListeners() const { return onClick_ && !onClick_->IsEmpty(); }
    // Drops every listener of every kind of this object (not of its children).
    virtual void RemoveEventListeners();

    // Dragging. A draggable object starts dragging when a touch that pressed on it (or on a child without a
    // draggable object closer to the touch) moves beyond the drag sensitivity (UiConfig). While it drags it follows
    // its touch every frame; the release ends the drag (onDragEnd) and, when the object has a drag payload, drops
    // it (UiRoot::DeliverDrop).
    bool Draggable() const { return draggable_; }
    void SetDraggable(bool draggable);
    bool Dragging() const;
    // Starts dragging with a touch (-1: the first touch that is down, else the mouse); onDragStart runs first and can
    // prevent it. Nothing happens when the object drags already or is disposed.
    void StartDrag(int touchId = -1);
    // Ends a drag without onDragEnd and without a drop.
    void StopDrag();
    const Any& DragPayload() const { return dragPayload_; }
    void SetDragPayload(const Any& payload) { dragPayload_ = payload; }

    // Tweens of the object through the tween library, bound to it (disposing the object kills them silently).
    // The caller sets callbacks on the returned tween (WhenCompleted).
    std::shared_ptr<tween::Tween> TweenMove(float x, float y, float duration);
    std::shared_ptr<tween::Tween> TweenFade(float alpha, float duration);
    std::shared_ptr<tween::Tween> TweenScale(float scaleX, float scaleY, float duration);

    bool IsDisposed() const { return IsDestroyed(); }
    virtual void Dispose();

protected:
    friend class UiComponent;
    friend class UiRoot;
    friend class UiPackage;
    friend class UiGraph;

    virtual void HandleSizeChanged() {}
    virtual void HandlePositionChanged() {}
    // A click passes the object on its way up (before any listener); buttons do their click work here.
    virtual void HandleClick(UiEventContext& context);
    // A touch pressed (down) or released (up) on the object or one of its children.
    virtual void HandlePress(bool down);
    // Properties of the object's line in a package description (position, size, looks, kind-specific values).
    virtual void ApplyProperties(const PropertySet& props);
    // Makes the native display node (the base: a plain DisplayObject).
    virtual std::shared_ptr<DisplayObject> CreateDisplayObject();
    void SetPackageItem(const std::shared_ptr<UiPackageItem>& item) { packageItem_ = item; }
    void SetShownByController(bool shown);
    // The parent's display container moves the object's display node when its drawing order changes.
    void NotifyDrawingOrderChanged();

    std::shared_ptr<DisplayObject> displayObject_;

private:
    std::shared_ptr<UiEventListener> ListenerPtr(std::shared_ptr<UiEventListener>& slot, const char* type);
    std::shared_ptr<UiObject> SelfPtr();

    std::string name_;
    float x_ = 0;
    float y_ = 0;
    float width_ = 0;
    float height_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float pivotX_ = 0;
    float pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float alpha_ = 1;
    bool visible_ = true;
    bool shownByController_ = true;
    bool touchable_ = true;
    bool draggable_ = false;
    bool dragging_ = false;
    std::int32_t sortingOrder_ = 0;
    std::weak_ptr<UiComponent> parent_;
    Ref<UiObject> home_;
    std::weak_ptr<UiPackageItem> packageItem_;
    Any data_;
    Any dragPayload_;
    std::string displayController_;
    std::vector<int> displayPages_;
    std::shared_ptr<UiEventListener> onClick_;
    std::shared_ptr<UiEventListener> onDragStart_;
    std::shared_ptr<UiEventListener> onDragMove_;
    std::shared_ptr<UiEventListener> onDragEnd_;
};

}  // namespace vornel::ui
