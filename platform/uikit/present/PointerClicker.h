#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Vector2.h"

namespace vornel::ui {

class UiObject;

// Clicks toolkit objects the way a person does: through the engine's input, the pointer moves to the object's
// centre and button 0 goes down; Frame() in the next frame lets it up, so the toolkit's hit test decides what
// is clicked.
class PointerClicker {
public:
    // False (with the reason) when a click is still in progress or the object is gone, hidden or has no area.
    bool Click(const std::shared_ptr<UiObject>& target, std::string& error);
    // Lets go of the button pressed in the previous frame; call once per frame before Click.
    void Frame();
    bool Busy() const { return pressed_; }

    // The centre of `target` in screen pixels (origin at the bottom left, as the engine's pointer reads), none
    // when the object is not on the stage, not visible, or has no area.
    static std::optional<Vector2> ScreenPoint(const UiObject& target);

private:
    bool pressed_ = false;
};

}  // namespace vornel::ui
