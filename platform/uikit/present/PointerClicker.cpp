/*
 * Turns a click on a toolkit object into injected mouse input spread over two frames. Click finds
 * the object's screen point, moves the pointer there and presses button 0; the next Frame releases
 * it. The pressed_ flag links the two, and while it is set further clicks are refused.
 */
#include "platform/uikit/present/PointerClicker.h"

#include "platform/engine/Input.h"
#include "platform/uikit/Stage.h"
#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

std::optional<Vector2> PointerClicker::ScreenPoint(const UiObject& target) {
    if (target.IsDisposed() || !target.OnStage()) return std::nullopt;
    // The parents are checked as well, so an object inside a hidden container gives no point.
    for (const UiObject* o = &target; o; ) {
        if (!o->FinalVisible()) return std::nullopt;
        const auto parent = o->Parent();
        o = parent.get();
    }
    const Rect r = target.GlobalRect();
    // Without an area there is no spot the pointer could hit.
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return Stage::ToScreen(r.center());
}

bool PointerClicker::Click(const std::shared_ptr<UiObject>& target, std::string& error) {
    if (pressed_) {
        error = "another click is in progress";
        return false;
    }
    if (!target || target->IsDisposed()) {
        error = "the button is gone";
        return false;
    }
    const auto point = ScreenPoint(*target);
    if (!point) {
        error = "the button is not shown";
        return false;
    }
    Input::InjectMousePosition(*point);
    Input::InjectMouseButtonDown(0);
    pressed_ = true;
    return true;
}

void PointerClicker::Frame() {
    if (!pressed_) return;
    Input::InjectMouseButtonUp(0);
    pressed_ = false;
}

}  // namespace vornel::ui
