/*
 * Implements the geometry, visibility, input and teardown shared by the nodes of the UI tree.
 * Coordinates are not cached: they are worked out on request by climbing from the object through
 * its parents, or its home where there is no parent, with TopLeftInParent as the step. Setters
 * that matter outside the object pass the change to a virtual handler, the parent or the display
 * node, which is made on first request. UiRoot runs the drags and the tween library runs the
 * tweens; Dispose detaches the object from both.
 */
#include "platform/uikit/UiObject.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/core/Vector3.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"
#include "platform/uikit/DisplayObject.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::ui {

UiObject::UiObject(std::string name) : name_(std::move(name)) {}

UiObject::~UiObject() {
    // An object dropped without Dispose still takes its display node's host (and a model's hold) away.
    if (displayObject_ && !displayObject_->IsDisposed()) displayObject_->Dispose();
}

const TypeInfo* UiObject::Type() const { return TypeRegistry::Instance().Find<UiObject>(); }

void UiObject::SetName(std::string name) {
    name_ = std::move(name);
    if (displayObject_) displayObject_->SetName(name_);
}

void UiObject::SetPosition(float x, float y) {
    // Setting the same position again returns here, so HandlePositionChanged runs only for a real
    // change.
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    HandlePositionChanged();
}

void UiObject::SetSize(float width, float height) {
    // Clamped before the comparison, so a width of -5 on an object of width 0 counts as no change.
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    HandleSizeChanged();
    // The parent hears of it last, when the new size is stored and the object's own handler has
    // run.
    if (auto parent = Parent()) parent->HandleChildrenChanged();
}

void UiObject::SetScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void UiObject::SetPivot(float x, float y, bool asAnchor) {
    pivotX_ = x;
    pivotY_ = y;
    pivotAsAnchor_ = asAnchor;
}

// Scaling keeps the pivot point fixed. With x 200, width 100, pivot 0.5 and scale 2, px is 50: as
// an anchor the pivot lies at 200 and the left edge at 200 - 100 = 100; otherwise the pivot lies
// at 250 and the edge at 200 - 50 = 150.
Vector2 UiObject::TopLeftInParent() const {
    const float px = pivotX_ * width_;
    const float py = pivotY_ * height_;
    if (pivotAsAnchor_) return {x_ - px * scaleX_, y_ - py * scaleY_};
    return {x_ + px * (1 - scaleX_), y_ + py * (1 - scaleY_)};
}

namespace {

// The object a parentless object's coordinates continue into.
std::shared_ptr<UiObject> Outer(const UiObject& o) {
    if (auto p = o.Parent()) return p;
    return o.Home();
}

}  // namespace

Vector2 UiObject::LocalToGlobal(const Vector2& point) const {
    Vector2 v = point;
    const UiObject* o = this;
    std::shared_ptr<UiObject> hold;
    // The depth bound stops a home that leads back into the chain.
    for (int depth = 0; o && depth < 256; ++depth) {
        v = o->TopLeftInParent() + Vector2(v.x * o->scaleX_, v.y * o->scaleY_);
        // hold owns the node that o points to. Outer reads the current node before the assignment
        // releases it, so the order of these two lines matters.
        hold = Outer(*o);
        o = hold.get();
    }
    return v;
}

// The inverse of LocalToGlobal: it first collects the chain up to the outermost object, then
// undoes the steps from the outside in. shared_from_this needs the object to be owned by a
// shared_ptr already, so this can't be called from a constructor.
Vector2 UiObject::GlobalToLocal(const Vector2& point) const {
    std::vector<std::shared_ptr<const UiObject>> chain;
    std::shared_ptr<const UiObject> o = std::static_pointer_cast<const UiObject>(shared_from_this());
    for (int depth = 0; o && depth < 256; ++depth) {
        chain.push_back(o);
        o = Outer(*o);
    }
    Vector2 v = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UiObject& c = **it;
        v = v - c.TopLeftInParent();
        // A scale of 0 has no inverse; that axis maps to 0 instead of dividing by zero.
        v.x = c.scaleX_ != 0 ? v.x / c.scaleX_ : 0;
        v.y = c.scaleY_ != 0 ? v.y / c.scaleY_ : 0;
    }
    return v;
}

// Two opposite corners are enough because the chain only moves and scales. Negative scales swap
// them, hence min and max: at x 50 with width 100, pivot 0 and scale -1, the corners are 50 and
// -50, giving -50 to 50.
Rect UiObject::GlobalRect() const {
    Vector2 a = LocalToGlobal(Vector2::zero);
    Vector2 b = LocalToGlobal(Vector2(width_, height_));
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Goes through stage coordinates, so it also works for an object whose chain doesn't reach the
// root.
Vector2 UiObject::LocalToRoot(const Vector2& point) const {
    return UiRoot::Instance()->GlobalToLocal(LocalToGlobal(point));
}

Vector2 UiObject::RootToLocal(const Vector2& point) const {
    return GlobalToLocal(UiRoot::Instance()->LocalToGlobal(point));
}

// The right and bottom edges are excluded: two boxes side by side don't both claim the shared
// edge, and a box of zero size is hit nowhere.
bool UiObject::HitTestLocal(const Vector2& point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width_ && point.y < height_;
}

void UiObject::MakeFullScreen() {
    auto root = UiRoot::Instance();
    SetSize(root->Width(), root->Height());
}

void UiObject::Center() {
    std::shared_ptr<UiObject> area = Parent();
    if (!area) area = UiRoot::Instance();
    const float w = width_ * scaleX_;
    const float h = height_ * scaleY_;
    Vector2 topLeft((area->Width() - w) / 2, (area->Height() - h) / 2);
    // Back from the top-left corner to the point (x, y) names.
    const Vector2 offset = TopLeftInParent() - XY();
    SetPosition(topLeft.x - offset.x, topLeft.y - offset.y);
}

void UiObject::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void UiObject::SetVisible(bool visible) {
    visible_ = visible;
    // The node gets the combined flag, so an object hidden by its controller stays hidden even
    // when visible is set to true.
    if (displayObject_) displayObject_->SetVisible(FinalVisible());
}

void UiObject::SetShownByController(bool shown) {
    shownByController_ = shown;
    if (displayObject_) displayObject_->SetVisible(FinalVisible());
}

void UiObject::SetSortingOrder(std::int32_t order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    NotifyDrawingOrderChanged();
}

void UiObject::NotifyDrawingOrderChanged() {
    if (auto parent = Parent()) parent->PlaceChildDisplay(*this);
}

std::shared_ptr<UiComponent> UiObject::Parent() const { return parent_.lock(); }

void UiObject::RemoveFromParent() {
    if (auto parent = Parent()) parent->RemoveChild(SelfPtr());
}

// Follows parents only, not home: an object shown elsewhere through its home doesn't count as on
// stage. A UiRoot on the way counts only if it is the current one.
bool UiObject::OnStage() const {
    const UiObject* o = this;
    std::shared_ptr<UiComponent> hold;
    while (o) {
        if (auto root = dynamic_cast<const UiRoot*>(o)) return root == UiRoot::Existing().get();
        hold = o->Parent();
        o = hold.get();
    }
    return false;
}

std::string UiObject::ResourceURL() const {
    // The item is held weakly, so the address turns empty once the item is gone.
    auto item = PackageItem();
    return item ? item->Url() : std::string();
}

void UiObject::SetText(const std::string&) {}

void UiObject::SetIcon(const std::string&) {}

void UiObject::SetDisplayPages(const std::string& controller, std::vector<int> pages) {
    displayController_ = controller;
    // Without a controller name the pages mean nothing and are dropped.
    displayPages_ = controller.empty() ? std::vector<int>() : std::move(pages);
    if (auto parent = Parent()) {
        parent->RefreshShown(*this);
    } else {
        // Controllers belong to the parent; without one nothing can hide the object, so it counts
        // as shown.
        SetShownByController(true);
    }
}

std::shared_ptr<DisplayObject> UiObject::GetDisplayObject() {
    if (!displayObject_) {
        displayObject_ = CreateDisplayObject();
        displayObject_->SetOwner(SelfPtr());
        // A node made late has missed earlier visibility changes, so it takes the current state
        // here; after that the setters keep it up to date.
        displayObject_->SetVisible(FinalVisible());
    }
    return displayObject_;
}

std::shared_ptr<DisplayObject> UiObject::CreateDisplayObject() { return std::make_shared<DisplayObject>(name_); }

std::shared_ptr<UiObject> UiObject::SelfPtr() { return SharedAs<UiObject>(); }

// Creates the listener in its slot on first use, so an object nobody listens to carries four empty
// pointers.
std::shared_ptr<UiEventListener> UiObject::ListenerPtr(std::shared_ptr<UiEventListener>& slot, const char* type) {
    if (!slot) slot = std::make_shared<UiEventListener>(type, SelfPtr());
    return slot;
}

UiEventListener& UiObject::OnClick() { return *OnClickPtr(); }
UiEventListener& UiObject::OnDragStart() { return *OnDragStartPtr(); }
UiEventListener& UiObject::OnDragMove() { return *OnDragMovePtr(); }
UiEventListener& UiObject::OnDragEnd() { return *OnDragEndPtr(); }

std::int64_t UiObject::AddClickListener(UiEventListener::Callback callback) {
    // Returning before OnClick keeps a disposed object from getting a new listener; 0 tells the
    // caller that nothing was added.
    if (IsDisposed()) return 0;
    return OnClick().Add(std::move(callback));
}

std::int64_t UiObject::AddClickListener(UiEventListener::Callback0 callback) {
    if (IsDisposed()) return 0;
    return OnClick().Add(std::move(callback));
}

bool UiObject::RemoveClickListener(const UiEventListener::Callback& callback) {
    // Tests the slot directly, since going through OnClick would create a listener just to remove
    // from it.
    return onClick_ && onClick_->Remove(callback);
}

bool UiObject::RemoveClickListener(std::int64_t id) { return onClick_ && onClick_->Remove(id); }

std::int64_t UiObject::SetOnlyClickListener(UiEventListener::Callback callback) {
    if (IsDisposed()) return 0;
    return OnClick().Set(std::move(callback));
}

std::int64_t UiObject::SetOnlyClickListener(UiEventListener::Callback0 callback) {
    if (IsDisposed()) return 0;
    return OnClick().Set(std::move(callback));
}

void UiObject::ClearClickListeners() {
    if (onClick_) onClick_->Clear();
}

void UiObject::RemoveEventListeners() {
    // The listeners are emptied but stay in their slots, so a pointer from OnClickPtr still refers
    // to the object's listener.
    for (auto* slot : {&onClick_, &onDragStart_, &onDragMove_, &onDragEnd_})
        if (*slot) (*slot)->Clear();
}

void UiObject::SetDraggable(bool draggable) {
    draggable_ = draggable;
    // Turning dragging off also ends a drag in progress, without onDragEnd.
    if (!draggable) StopDrag();
}

bool UiObject::Dragging() const { return dragging_; }

void UiObject::StartDrag(int touchId) {
    if (IsDisposed() || dragging_) return;
    auto root = UiRoot::Instance();
    if (touchId < 0) touchId = root->FirstTouchDown();
    // dragging_ isn't set here: the drag is the root's to begin, and an onDragStart listener can
    // still prevent it.
    root->BeginDrag(*this, touchId, Stage::Instance()->GetTouchPosition(touchId));
}

void UiObject::StopDrag() {
    if (!dragging_) return;
    // Cleared before the root is told, so a nested StopDrag returns at once.
    dragging_ = false;
    if (auto root = UiRoot::Existing()) root->CancelDrag(*this);
}

namespace {

// A float tween of one value of an object, bound to it; the setter skips an object that is gone.
std::shared_ptr<tween::Tween> TweenOf(const std::shared_ptr<UiObject>& self, const Vector3& end, float duration,
                                      Vector3 (*get)(const UiObject&), void (*set)(UiObject&, const Vector3&)) {
    // The closures hold the object weakly, so a running tween doesn't keep it alive through them;
    // the getter then falls back to zero.
    std::weak_ptr<UiObject> weak = self;
    return tween::Vector3Tween::Bound(
        self,
        [weak, get] {
            auto o = weak.lock();
            return o ? get(*o) : Vector3::zero;
        },
        [weak, set](Vector3 v) {
            if (auto o = weak.lock(); o && !o->IsDisposed()) set(*o, v);
        },
        end, duration);
}

}  // namespace

std::shared_ptr<tween::Tween> UiObject::TweenMove(float x, float y, float duration) {
    return TweenOf(
        SelfPtr(), Vector3(x, y, 0), duration, [](const UiObject& o) { return Vector3(o.X(), o.Y(), 0); },
        [](UiObject& o, const Vector3& v) { o.SetPosition(v.x, v.y); });
}

// Alpha travels in x, with y and z at 0. SetAlpha clamps each step, so a tween towards 1.5 stays
// at 1 once it gets there.
std::shared_ptr<tween::Tween> UiObject::TweenFade(float alpha, float duration) {
    return TweenOf(
        SelfPtr(), Vector3(alpha, 0, 0), duration, [](const UiObject& o) { return Vector3(o.Alpha(), 0, 0); },
        [](UiObject& o, const Vector3& v) { o.SetAlpha(v.x); });
}

std::shared_ptr<tween::Tween> UiObject::TweenScale(float scaleX, float scaleY, float duration) {
    return TweenOf(
        SelfPtr(), Vector3(scaleX, scaleY, 0), duration,
        [](const UiObject& o) { return Vector3(o.ScaleX(), o.ScaleY(), 0); },
        [](UiObject& o, const Vector3& v) { o.SetScale(v.x, v.y); });
}

void UiObject::HandleClick(UiEventContext&) {}

void UiObject::HandlePress(bool) {}

// Only the keys present are applied, through the ordinary setters, so their clamping and
// notifications hold here too. Subclasses call this first and then read their own keys.
void UiObject::ApplyProperties(const PropertySet& props) {
    if (props.Has("pos")) SetXY(props.GetVector2("pos"));
    if (props.Has("size")) {
        Vector2 size = props.GetVector2("size");
        SetSize(size.x, size.y);
    }
    if (props.Has("scale")) {
        Vector2 scale = props.GetVector2("scale");
        SetScale(scale.x, scale.y);
    }
    // Either key may stand alone. The missing one falls back to the current value; otherwise
    // SetPivot's default would switch the anchor off.
    if (props.Has("pivot") || props.Has("anchor")) {
        Vector2 pivot = props.GetVector2("pivot", Vector2(pivotX_, pivotY_));
        SetPivot(pivot.x, pivot.y, props.GetBool("anchor", pivotAsAnchor_));
    }
    if (props.Has("alpha")) SetAlpha(props.GetFloat("alpha"));
    if (props.Has("visible")) SetVisible(props.GetBool("visible"));
    if (props.Has("touchable")) SetTouchable(props.GetBool("touchable"));
    if (props.Has("sortingOrder")) SetSortingOrder(props.GetInt("sortingOrder"));
    if (props.Has("draggable")) SetDraggable(props.GetBool("draggable"));
}

void UiObject::Dispose() {
    if (IsDisposed()) return;
    // Leaving the parent may drop the last outside reference; self keeps the object alive until
    // the end of the function.
    auto self = SelfPtr();
    StopDrag();
    // Marked before the parent and listeners are touched, so a nested Dispose returns at the first
    // check. StopDrag comes earlier, while the object still counts as live.
    MarkDestroyed();
    if (auto parent = Parent()) parent->RemoveChild(self);
    RemoveEventListeners();
    tween::TweenManager::Instance().KillTweensOf(this);
    if (displayObject_) displayObject_->Dispose();
    // Releases what the script data and drag payload hold, even if someone keeps the disposed
    // object.
    data_ = Any();
    dragPayload_ = Any();
}

}  // namespace vornel::ui
