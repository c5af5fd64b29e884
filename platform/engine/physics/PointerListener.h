#pragma once

namespace vornel {

// A component told about the primary mouse button over the colliders of its object, as the main camera sees them
// (a ray through the pointer against the camera's culling layers), once per frame after
// Update: the pointer comes over a collider (enter), leaves it (exit), the button goes down on it (down), is held
// after going down on it (drag, every frame, wherever the pointer is), and is released (up, to the object it went
// down on; up-as-button too when the pointer is still over that collider). Components without this interface
// take part through reflected methods of the same names without arguments.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

}  // namespace vornel
