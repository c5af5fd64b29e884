/*
 * Runs the toolkit's root: makes and scales it, turns touches or the mouse into clicks, drags and
 * drops, and shows and hides windows. The frame hook calls ProcessFrame, which runs ProcessInput
 * and then moves the movie clips on. ProcessInput clears up after vanished touches and hands each
 * pointer to ProcessPointer, which hit-tests, opens a Press, begins or follows a Drag, and at the
 * release ends both and may deliver a click. Presses and drags are keyed by touch id. Listeners
 * may dispose objects or change drags in between, so objects are held by Ref and locked again
 * before use.
 */
#include "platform/uikit/UiRoot.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Type.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/uikit/DisplayContainer.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiEventContext.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiWindow.h"

namespace vornel::ui {
namespace {

// Returned by reference so that Instance can fill the slot and Reset can empty it.
std::shared_ptr<UiRoot>& RootSlot() {
    static std::shared_ptr<UiRoot> root;
    return root;
}

// The engine whose frames run the toolkit, and its hook.
struct FrameHookState {
    Engine* engine = nullptr;
    int id = 0;
};

FrameHookState& HookState() {
    static FrameHookState state;
    return state;
}

// Runs a listener call; an exception is logged so that input goes on.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::LogException(e);
    }
}

std::shared_ptr<UiEventContext> NewContext(const std::string& type, const std::shared_ptr<UiObject>& initiator,
                                           int touchId, const Vector2& position) {
    auto context = std::make_shared<UiEventContext>(type, initiator);
    context->SetInitiator(initiator);
    context->SetTouchId(touchId);
    context->SetPosition(position);
    return context;
}

}  // namespace

UiRoot::UiRoot(std::string name) : UiComponent(std::move(name)) {}

UiRoot::~UiRoot() = default;

const TypeInfo* UiRoot::Type() const { return TypeRegistry::Instance().Find<UiRoot>(); }

// A missing or disposed root is replaced by a new one at index 0 of the stage. The frame hook is
// checked on each call, not just when a root is made, so a root that outlives its engine gets
// hooked into the next one.
std::shared_ptr<UiRoot> UiRoot::Instance() {
    auto& root = RootSlot();
    if (!root || root->IsDisposed()) {
        root = std::make_shared<UiRoot>("root");
        Stage::Instance()->AddChildAt(root->Container(), 0);
        root->ApplyContentScaleFactor();
    }
    EnsureFrameHook();
    return root;
}

std::shared_ptr<UiRoot> UiRoot::Existing() {
    auto root = RootSlot();
    return root && !root->IsDisposed() ? root : nullptr;
}

void UiRoot::Reset() {
    auto root = RootSlot();
    // The slot is emptied before Dispose, so code that runs during disposal and asks Existing gets
    // none instead of a root half torn down.
    RootSlot().reset();
    if (root) root->Dispose();
    Stage::Instance()->ClearTouches();
}

void UiRoot::EnsureFrameHook() {
    Engine* engine = Engine::Current();
    auto& state = HookState();
    // Without an engine nothing is hooked and a later Instance call tries again. Hooking the same
    // engine twice would run input and movie clips twice a frame.
    if (!engine || state.engine == engine) return;
    state.engine = engine;
    // The second callback clears the remembered engine; after that the hook can be installed
    // again, even in an engine at the same address.
    state.id = engine->AddFrameHook(
        [](float dt, float) {
            // Looked up each frame rather than captured, so the hook goes on working when the root
            // is reset or replaced.
            auto root = RootSlot();
            if (root && !root->IsDisposed()) {
                root->ProcessFrame(dt);
            } else {
                // Movie clips move on even while there is no root.
                UiMovieClip::AdvanceAll(dt);
            }
        },
        [] { HookState() = {}; });
}

const std::string& UiRoot::DefaultFont() { return UiConfig::defaultFont; }

void UiRoot::SetDefaultFont(std::string font) { UiConfig::defaultFont = std::move(font); }

void UiRoot::SetContentScaleFactor(std::int32_t designWidth, std::int32_t designHeight, ScreenMatchMode mode) {
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    matchMode_ = mode;
    // Zero switches the constant off; ApplyContentScaleFactor would otherwise prefer it to the
    // design size.
    constantScale_ = 0;
    ApplyContentScaleFactor();
}

void UiRoot::SetContentScaleFactor(float constantScale) {
    designWidth_ = 0;
    designHeight_ = 0;
    constantScale_ = constantScale > 0 ? constantScale : 1.0f;
    ApplyContentScaleFactor();
}

void UiRoot::ApplyContentScaleFactor() {
    const std::int32_t sw = Screen::Width();
    const std::int32_t sh = Screen::Height();
    // ProcessInput compares these with the current screen size at each step and applies the scale
    // again when they differ.
    appliedScreenWidth_ = sw;
    appliedScreenHeight_ = sh;
    float factor = 1;
    if (constantScale_ > 0) {
        factor = constantScale_;
    } else if (designWidth_ > 0 && designHeight_ > 0) {
        // With a 1000x500 design on a 2000x1500 screen, fx is 2 and fy is 3. MatchWidthOrHeight
        // takes the smaller, 2, so the root is 1000x750 units and the whole design fits.
        const float fx = static_cast<float>(sw) / static_cast<float>(designWidth_);
        const float fy = static_cast<float>(sh) / static_cast<float>(designHeight_);
        switch (matchMode_) {
            case ScreenMatchMode::MatchWidth: factor = fx; break;
            case ScreenMatchMode::MatchHeight: factor = fy; break;
            case ScreenMatchMode::MatchWidthOrHeight: factor = std::min(fx, fy); break;
        }
    }
    // Written as a negated comparison so that NaN is caught too. A screen side of 0 can give a
    // factor of 0, which would be divided by below.
    if (!(factor > 0) || !std::isfinite(factor)) factor = 1;
    contentScaleFactor_ = factor;
    SetScale(factor, factor);
    SetSize(static_cast<float>(sw) / factor, static_cast<float>(sh) / factor);
}

void UiRoot::MakeFullScreen(const std::shared_ptr<UiObject>& object) const {
    if (object) object->SetSize(Width(), Height());
}

std::shared_ptr<UiObject> UiRoot::HitTest(const Vector2& stagePosition) const {
    auto self = std::const_pointer_cast<UiRoot>(std::static_pointer_cast<const UiRoot>(shared_from_this()));
    auto hit = HitIn(self, stagePosition);
    // A hit on nothing but the root itself counts as no hit, so touches on empty space have no
    // target.
    return hit.get() == this ? nullptr : hit;
}

std::shared_ptr<UiObject> UiRoot::HitIn(const std::shared_ptr<UiObject>& object, const Vector2& stagePosition) const {
    if (!object || object->IsDisposed() || !object->FinalVisible() || !object->Touchable() || object->dragging_)
        return nullptr;
    if (auto component = std::dynamic_pointer_cast<UiComponent>(object)) {
        // Walked from the last drawn to the first, so the object in front wins. Children are tried
        // before the component's own rectangle is looked at, so a child that sticks out of its
        // parent can still be hit.
        auto order = component->ChildrenInDrawingOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (auto hit = HitIn(*it, stagePosition)) return hit;
    }
    return object->HitTestLocal(object->GlobalToLocal(stagePosition)) ? object : nullptr;
}

std::shared_ptr<UiComponent> UiRoot::DeliverDrop(const Any& payload) { return DeliverDrop(payload, TouchTarget()); }

std::shared_ptr<UiComponent> UiRoot::DeliverDrop(const Any& payload, const std::shared_ptr<UiObject>& from) {
    for (auto object = from; object && !object->IsDisposed(); object = object->Parent()) {
        auto component = std::dynamic_pointer_cast<UiComponent>(object);
        if (!component || !component->HasDropListeners()) continue;
        // The focus moves before the call, so drop listeners already see this component as the
        // focus.
        focus_ = component;
        auto context = NewContext("onDrop", from, -1, Stage::Instance()->TouchPosition());
        context->SetData(payload);
        component->OnDrop().Call(context);
        return component;
    }
    return nullptr;
}

// Walks from the target up through its parents with one shared context. At each level HandleClick
// runs first, then a list's item listeners, then the object's click listeners; the first listeners
// found end the walk, so a click reaches the listeners of one object.
void UiRoot::DeliverClick(const std::shared_ptr<UiObject>& target, int touchId) {
    if (!target || target->IsDisposed()) return;
    auto context = NewContext("onClick", target, touchId, Stage::Instance()->GetTouchPosition(touchId));
    std::shared_ptr<UiObject> previous;
    for (auto object = target; object && !object->IsDisposed(); previous = object, object = object->Parent()) {
        object->HandleClick(*context);
        // HandleClick may have disposed the object, in which case its listeners are left alone.
        if (object->IsDisposed()) break;
        // `previous` is the list's direct child on the way up: for a label inside an item the
        // listeners get the item, not the label. A click on the list itself has no such child and
        // goes to its ordinary click listeners.
        if (auto list = std::dynamic_pointer_cast<UiList>(object); list && previous) {
            if (auto items = list->OnClickItemPtr(); !items->IsEmpty()) {
                context->SetData(Any(previous));
                items->Call(context);
                break;
            }
        }
        if (object->HasClickListeners()) {
            object->OnClick().Call(context);
            break;
        }
        // Listener calls leave the loop above, so at this point it is HandleClick that stopped the
        // click.
        if (context->IsPropagationStopped()) break;
    }
}

std::shared_ptr<UiObject> UiRoot::DraggingObject(int touchId) const {
    auto it = drags_.find(touchId);
    return it == drags_.end() ? nullptr : it->second.object.Lock();
}

bool UiRoot::IsDragging(const UiObject& object) const {
    for (const auto& [id, drag] : drags_)
        if (drag.object.Get() == &object) return true;
    return false;
}

void UiRoot::ShowWindow(const std::shared_ptr<UiWindow>& window) {
    if (!window || window->IsDisposed()) return;
    // Read before the window is added, since afterwards its parent is the root either way. A
    // window already showing comes to the front without a second OnShown.
    const bool wasShowing = window->Parent().get() == this;
    AddChildAt(window, NumChildren());
    if (!wasShowing) window->OnShown();
}

void UiRoot::HideWindow(const std::shared_ptr<UiWindow>& window) {
    // A window that is not on the root is ignored, so hiding twice calls OnHide once. OnHide runs
    // when the window is already off the root.
    if (!window || window->Parent().get() != this) return;
    RemoveChild(window);
    window->OnHide();
}

bool UiRoot::HasModalWindow() const {
    for (const auto& c : Children())
        if (auto w = std::dynamic_pointer_cast<UiWindow>(c); w && w->Modal() && w->FinalVisible()) return true;
    return false;
}

int UiRoot::FirstTouchDown() const {
    auto stage = Stage::Instance();
    // The list dates from the last input step, so each id is checked against the stage's present
    // state. The fallback 0 is also the id ReadPointers gives the mouse.
    for (int id : downTouches_)
        if (stage->IsTouchDown(id)) return id;
    return 0;
}

bool UiRoot::BeginDrag(UiObject& object, int touchId, const Vector2& position) {
    if (object.dragging_ || object.IsDisposed()) return false;
    auto self = object.SharedAs<UiObject>();
    // Listeners are asked before any drag state is set, so a refusal leaves nothing to undo.
    if (object.onDragStart_ && !object.onDragStart_->IsEmpty()) {
        auto context = NewContext("onDragStart", self, touchId, position);
        object.onDragStart_->Call(context);
        if (context->IsDefaultPrevented() || object.IsDisposed()) return false;
    }
    // One object drags per touch: one dragging already with this touch stops.
    if (auto other = DraggingObject(touchId); other && other != self) other->StopDrag();
    // The object's position is read after the start listeners have run, so a move they make
    // becomes the start of the drag.
    drags_[touchId] = Drag{self, position, object.XY()};
    object.dragging_ = true;
    return true;
}

void UiRoot::CancelDrag(const UiObject& object) {
    for (auto it = drags_.begin(); it != drags_.end();) {
        // Entries whose object is gone are swept out along the way.
        if (it->second.object.Get() == &object || it->second.object.IsNull()) {
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

// Works out the position from the start of the drag, not from the last step, so rounding errors do
// not add up. The touch's way is measured in the parent's space: under a parent scaled by 2, a
// touch moving 40 pixels moves the object by 20 units.
void UiRoot::FollowDrag(Drag& drag, const Vector2& position) {
    auto object = drag.object.Lock();
    if (!object) return;
    Vector2 from = drag.touchStart;
    Vector2 to = position;
    // An object without a parent is measured in its Home's space, and without that in stage
    // coordinates.
    if (auto outer = object->Parent() ? std::static_pointer_cast<UiObject>(object->Parent()) : object->Home()) {
        from = outer->GlobalToLocal(drag.touchStart);
        to = outer->GlobalToLocal(position);
    }
    const Vector2 xy = drag.objectStart + (to - from);
    // A touch that rests does not call onDragMove again.
    if (xy.x == object->X() && xy.y == object->Y()) return;
    object->SetXY(xy);
    if (object->onDragMove_ && !object->onDragMove_->IsEmpty()) {
        auto context = NewContext("onDragMove", object, -1, position);
        Guarded([&] { object->onDragMove_->Call(context); });
    }
}

void UiRoot::EndDrag(int touchId, const Vector2& position) {
    auto it = drags_.find(touchId);
    if (it == drags_.end()) return;
    // Copied and erased before any listener runs, so a listener that starts or cancels drags
    // cannot invalidate the entry in use or end this drag a second time.
    Drag drag = it->second;
    drags_.erase(it);
    auto object = drag.object.Lock();
    if (!object) return;
    FollowDrag(drag, position);
    // The target under the release, found while the object is still left out of hit tests.
    auto target = HitTest(position);
    touchTarget_ = target;
    // Cleared before onDragEnd, so its listeners see the object as no longer dragging and
    // BeginDrag would accept it again.
    object->dragging_ = false;
    if (object->onDragEnd_ && !object->onDragEnd_->IsEmpty()) {
        auto context = NewContext("onDragEnd", object, touchId, position);
        Guarded([&] { object->onDragEnd_->Call(context); });
    }
    // Checked after onDragEnd, whose listeners may have disposed the object or changed its
    // payload.
    if (!object->IsDisposed() && !object->DragPayload().IsNone()) {
        Any payload = object->DragPayload();
        Guarded([&] { DeliverDrop(payload, target); });
    }
}

std::vector<UiRoot::Pointer> UiRoot::ReadPointers() const {
    std::vector<Pointer> pointers;
    const int touches = Input::TouchCount();
    for (int i = 0; i < touches; ++i) {
        Touch t = Input::GetTouch(i);
        Pointer p;
        p.touchId = t.fingerId;
        p.position = Stage::FromScreen(t.position);
        p.began = t.phase == TouchPhase::Began;
        p.ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.down = !p.ended;
        pointers.push_back(p);
    }
    // The mouse is read only when no touches are reported. It yields a pointer even with the
    // button up, which keeps the touch target current while it hovers.
    if (touches > 0) return pointers;
    Vector3 mouse = Input::MousePosition();
    Pointer p;
    p.touchId = 0;
    p.position = Stage::FromScreen(Vector2(mouse.x, mouse.y));
    p.began = Input::GetMouseButtonDown(0);
    p.ended = Input::GetMouseButtonUp(0);
    p.down = Input::GetMouseButton(0);
    pointers.push_back(p);
    return pointers;
}

void UiRoot::ProcessInput() {
    if (IsDisposed()) return;
    auto self = SharedAs<UiRoot>();
    if (Screen::Width() != appliedScreenWidth_ || Screen::Height() != appliedScreenHeight_) ApplyContentScaleFactor();
    auto stage = Stage::Instance();
    const auto pointers = ReadPointers();
    // Touches the engine no longer reports are forgotten, presses and drags with them ended.
    for (int id : std::vector(downTouches_)) {
        bool reported = false;
        for (const auto& p : pointers) reported = reported || p.touchId == id;
        if (reported) continue;
        // Ends at the touch's last known position, so this must come before the stage forgets the
        // touch. The press is dropped without a click.
        EndDrag(id, stage->GetTouchPosition(id));
        presses_.erase(id);
        stage->ForgetTouch(id);
    }
    downTouches_.clear();
    for (const auto& p : pointers) {
        ProcessPointer(p);
        if (p.down && !p.ended) downTouches_.push_back(p.touchId);
    }
    // A drag whose touch is not down (StartDrag without a touch) ends now.
    std::vector<int> dragging;
    // The ids are gathered first because EndDrag erases from drags_, which would break a loop over
    // the map itself.
    for (const auto& [id, drag] : drags_) dragging.push_back(id);
    for (int id : dragging)
        if (std::find(downTouches_.begin(), downTouches_.end(), id) == downTouches_.end())
            EndDrag(id, stage->GetTouchPosition(id));
}

void UiRoot::ProcessPointer(const Pointer& p) {
    auto stage = Stage::Instance();
    // The stage is brought up to date before anything is called, so listeners that ask it for
    // touch positions get those of this step.
    stage->SetPointer(p.position);
    stage->SetTouch(p.touchId, p.position, p.down && !p.ended);
    auto hit = HitTest(p.position);
    touchTarget_ = hit;

    if (p.began) {
        Press press;
        press.target = hit;
        press.start = p.position;
        // The nearest object on the way up wins for each role: a draggable icon in a draggable
        // panel drags the icon. The two roles may fall to different objects.
        for (auto o = hit; o; o = o->Parent()) {
            if (!press.dragCandidate && o->Draggable()) press.dragCandidate = o;
            if (!press.button && std::dynamic_pointer_cast<UiButton>(o)) press.button = o;
        }
        presses_[p.touchId] = press;
        if (auto button = press.button.Lock()) Guarded([&] { button->HandlePress(true); });
    }

    if (auto drag = drags_.find(p.touchId); drag != drags_.end()) {
        FollowDrag(drag->second, p.position);
    } else if (p.down && !p.ended) {
        auto press = presses_.find(p.touchId);
        auto candidate = press != presses_.end() ? press->second.dragCandidate.Lock() : nullptr;
        if (candidate && !press->second.dragStarted && !candidate->Dragging()) {
            const bool mouse = Input::TouchCount() == 0;
            const float sensitivity =
                static_cast<float>(mouse ? UiConfig::clickDragSensitivity : UiConfig::touchDragSensitivity);
            // The distance must exceed the limit: with a sensitivity of 10, a move of (6, 8) is
            // exactly 10 and does not start a drag yet.
            if ((p.position - press->second.start).magnitude() > sensitivity) {
                // The drag starts from the press point, not the present one, so the distance spent
                // on reaching the limit is made up at once and the object does not trail the
                // touch.
                const Vector2 start = press->second.start;
                bool started = false;
                Guarded([&] { started = BeginDrag(*candidate, p.touchId, start); });
                // Once set, this press neither starts another drag, even if code stops the first,
                // nor ends in a click. After a refusal it stays false, so the listeners are asked
                // again at the next step beyond the limit and a click is still possible.
                press->second.dragStarted = started;
                if (auto d = drags_.find(p.touchId); started && d != drags_.end()) FollowDrag(d->second, p.position);
            }
        }
    }

    if (!p.ended) return;
    EndDrag(p.touchId, p.position);
    auto press = presses_.find(p.touchId);
    if (press == presses_.end()) return;
    // Copied and erased first, so the handlers called below run with the press already gone.
    Press ended = press->second;
    presses_.erase(press);
    // The button is let go whether or not a click follows, for example after a drag.
    if (auto button = ended.button.Lock()) Guarded([&] { button->HandlePress(false); });
    auto target = ended.target.Lock();
    // The touch target may have changed with a drop: the click compares against the object under the release.
    if (ended.dragStarted || !target || target != hit) return;
    Guarded([&] { DeliverClick(target, p.touchId); });
}

void UiRoot::ProcessFrame(float dt) {
    // Input goes first, so movie clips changed by listeners move on within the same frame.
    ProcessInput();
    UiMovieClip::AdvanceAll(dt);
}

}  // namespace vornel::ui
