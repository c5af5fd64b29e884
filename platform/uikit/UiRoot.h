#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Vector2.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiEnums.h"

namespace vornel {
class AudioClip;
}

namespace vornel::ui {

class UiWindow;

// The root of the toolkit's object tree (process-wide, Instance()) and the toolkit's input.
//
// Content scale: the root sits in the stage at its (x, y), in screen pixels, and scales everything in it by the
// content scale factor, so its size in root units is the screen size divided by the factor. SetContentScaleFactor
// sets the factor from a design resolution and a match mode (or a constant); when the screen size changes the
// factor and the root's size are worked out again. Boot code may move and resize the root afterwards (safe area).
//
// Input: every engine frame (a frame hook that the first Instance() call during each engine's life installs in that
// engine; it runs after Update and before LateUpdate) the root runs ProcessInput: it reads the engine's touches (or,
// when no finger is down, the mouse as touch 0), keeps the stage's touch positions, finds the object under each touch
// (hit test below), keeps the touch target current, and
// - delivers a click when a touch is pressed and released over the same object, that object not disposed and no drag
//   having started in between (the click rule: see UiObject);
// - starts dragging the nearest draggable object from the pressed one up once the touch moves beyond the drag
//   sensitivity (UiConfig), moves dragged objects with their touches, and at the release ends the drag (onDragEnd)
//   and drops the object's drag payload when it has one (DeliverDrop).
// Hit test: only objects that are final-visible and touchable, with visible and touchable parents; a component's
// children before the component; among siblings the higher sorting order first, then later siblings before earlier
// ones; an object's rectangle comes from its global position and size. An object being dragged (and its subtree) is
// left out. A listener's exception is logged and input goes on.
class UiRoot : public UiComponent {
public:
    explicit UiRoot(std::string name = "root");
    ~UiRoot() override;
    const TypeInfo* Type() const override;

    static std::shared_ptr<UiRoot> Instance();
    // Drops the root (disposing its tree), the input state and the content scale, so the next Instance() starts fresh
    // (tests, shutdown).
    static void Reset();

    // Content scale.
    void SetContentScaleFactor(std::int32_t designWidth, std::int32_t designHeight,
                               ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    // A constant factor (0 or less counts as 1).
    void SetContentScaleFactor(float constantScale);
    float ContentScaleFactor() const { return contentScaleFactor_; }
    std::int32_t DesignWidth() const { return designWidth_; }
    std::int32_t DesignHeight() const { return designHeight_; }
    ScreenMatchMode MatchMode() const { return matchMode_; }
    // Works the factor out again from the current screen and resizes the root to the screen.
    void ApplyContentScaleFactor();
    // The object takes the root's size.
    void MakeFullScreen(const std::shared_ptr<UiObject>& object) const;

    // The object under the pointer or the latest touch; none when there is none.
    std::shared_ptr<UiObject> TouchTarget() const { return touchTarget_.Lock(); }
    void SetTouchTarget(const std::shared_ptr<UiObject>& target) { touchTarget_ = target; }
    std::shared_ptr<UiObject> Focus() const { return focus_.Lock(); }
    void SetFocus(const std::shared_ptr<UiObject>& object) { focus_ = object; }
    // The object a touch at a stage position would hit (the hit test above); none for nothing.
    std::shared_ptr<UiObject> HitTest(const Vector2& stagePosition) const;
    std::shared_ptr<Stage> GetStage() const { return Stage::Instance(); }

    // Drop: from `from` (the touch target when none is given) up through the parents, the first component with drop
    // listeners gets the focus and its drop listeners are called with the payload as data. Returns that component;
    // none when no component on the way has drop listeners (the payload is dropped silently).
    std::shared_ptr<UiComponent> DeliverDrop(const Any& payload);
    std::shared_ptr<UiComponent> DeliverDrop(const Any& payload, const std::shared_ptr<UiObject>& from);
    // A click on `target` by the click rule (touch -1 at the pointer for clicks made by code).
    void DeliverClick(const std::shared_ptr<UiObject>& target, int touchId = -1);

    // The object that drags with a touch, none when none does.
    std::shared_ptr<UiObject> DraggingObject(int touchId) const;

    // Windows: Show puts the window on the root in front of the other children; Hide takes it off.
    void ShowWindow(const std::shared_ptr<UiWindow>& window);
    void HideWindow(const std::shared_ptr<UiWindow>& window);
    // Whether a modal window is showing.
    bool HasModalWindow() const;

    // One input step (see above); the frame hook calls it, and so may a runtime that drives the toolkit itself.
    void ProcessInput();
    // One frame of the toolkit: input, then movie clips moved on by `dt` seconds. The frame hook calls it.
    void ProcessFrame(float dt);

    static const std::string& DefaultFont();
    static void SetDefaultFont(std::string font);

private:
    friend class UiObject;

    struct Press {
        Ref<UiObject> target;
        Ref<UiObject> dragCandidate;
        Ref<UiObject> button;  // the object showing the press (HandlePress)
        Vector2 start;
        bool dragStarted = false;
    };
    struct Drag {
        Ref<UiObject> object;
        Vector2 touchStart;
        Vector2 objectStart;
    };
    struct Pointer {
        int touchId = 0;
        Vector2 position;
        bool began = false;
        bool ended = false;
        bool down = false;
    };

    static void EnsureFrameHook();
    // The root that exists now, without making one.
    static std::shared_ptr<UiRoot> Existing();
    std::vector<Pointer> ReadPointers() const;
    void ProcessPointer(const Pointer& p);
    void FollowDrag(Drag& drag, const Vector2& position);
    void EndDrag(int touchId, const Vector2& position);
    bool BeginDrag(UiObject& object, int touchId, const Vector2& position);
    void CancelDrag(const UiObject& object);
    int FirstTouchDown() const;
    bool IsDragging(const UiObject& object) const;
    std::shared_ptr<UiObject> HitIn(const std::shared_ptr<UiObject>& object, const Vector2& stagePosition) const;

    float contentScaleFactor_ = 1;
    std::int32_t designWidth_ = 0;
    std::int32_t designHeight_ = 0;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float constantScale_ = 0;  // > 0: a constant factor was asked for
    std::int32_t appliedScreenWidth_ = -1;
    std::int32_t appliedScreenHeight_ = -1;
    Ref<UiObject> touchTarget_;
    Ref<UiObject> focus_;
    std::map<int, Press> presses_;
    std::map<int, Drag> drags_;
    std::vector<int> downTouches_;  // touches down at the last input step
};

}  // namespace vornel::ui
