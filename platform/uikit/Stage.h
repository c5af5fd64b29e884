#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Vector2.h"
#include "platform/uikit/DisplayContainer.h"

namespace vornel::ui {

// The top of the display tree (its first child is the root's container) and the toolkit's view of the pointer
// and touches, kept by the root's input step (UiRoot::ProcessInput). Positions are stage coordinates: screen
// pixels, origin top-left, y down (the engine's input reports y up). The mouse is touch 0 when no finger touches
// the screen; fingers use their finger ids.
class Stage : public DisplayContainer {
public:
    explicit Stage(std::string name = "Stage");
    const TypeInfo* Type() const override;
    static std::shared_ptr<Stage> Instance();

    // The scene object of the UI camera (named "Stage Camera", below the stage's host), made on first use; effects
    // such as the background blur sit on it.
    std::shared_ptr<SceneObject> Camera();

    // The last position of a touch (the mouse's with id 0 when no finger is down); the current pointer position
    // for an unknown id.
    Vector2 GetTouchPosition(int touchId) const;
    bool IsTouchDown(int touchId) const;
    // Touches down now (a held primary mouse button counts as one).
    int TouchCount() const;
    // The position of the pointer: the latest touch, else the mouse.
    const Vector2& TouchPosition() const { return pointer_; }
    // Whether the pointer is over a toolkit object (the root's touch target).
    bool IsTouchOnUI() const;

    // Converts engine screen positions (origin bottom-left, y up) to stage coordinates and back.
    static Vector2 FromScreen(const Vector2& screen);
    static Vector2 ToScreen(const Vector2& stage);

    // The input step records what it read.
    void SetTouch(int touchId, const Vector2& position, bool down);
    void ForgetTouch(int touchId);
    void SetPointer(const Vector2& position) { pointer_ = position; }
    void ClearTouches();

protected:
    // The stage's host is a root object kept across scene loads.
    std::shared_ptr<SceneObject> MakeHost() override;

private:
    struct TouchState {
        Vector2 position;
        bool down = false;
    };
    std::map<int, TouchState> touches_;
    Vector2 pointer_;
    std::shared_ptr<SceneObject> camera_;
};

// The name the application shell uses for the stage.
using DisplayStage = Stage;

}  // namespace vornel::ui
