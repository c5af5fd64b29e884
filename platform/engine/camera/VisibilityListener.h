#pragma once

namespace vornel {

// A component told when a renderer on its object starts or stops being seen by any camera (the camera library's
// visibility pass, once per frame after Update). Components without this interface take part through reflected
// methods OnBecameVisible() and OnBecameInvisible().
class VisibilityListener {
public:
    virtual ~VisibilityListener() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

}  // namespace vornel
