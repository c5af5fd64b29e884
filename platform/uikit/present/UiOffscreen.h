#pragma once

#include <cstdint>
#include <memory>

namespace vornel {
class Texture2D;
}

namespace vornel::ui {

class UiObject;

// Painting mode: a toolkit object drawn into an offscreen texture of its own. Several requesters (each a bit
// flag) may hold an object in painting mode at once; it leaves the mode when the last one lets go, and its
// texture is dropped then. The texture is painted when the first requester enters (and again when a requester
// enters once more) with the image presenter's drawing: the object and its subtree at the object's global size,
// plus `margin` pixels on every side, transparent where nothing is drawn. Main thread only.
class UiOffscreen {
public:
    // Adds the requester and paints the object; false for a missing or disposed object or a flag of 0.
    static bool EnterPaintingMode(const std::shared_ptr<UiObject>& object, std::int32_t requesterFlag,
                                  std::int32_t margin = 0);
    // Removes the requester; the object leaves painting mode when none is left.
    static void LeavePaintingMode(const std::shared_ptr<UiObject>& object, std::int32_t requesterFlag);
    static bool IsPaintingMode(const std::shared_ptr<UiObject>& object);
    // The requester flags holding the object, 0 when it is not in painting mode.
    static std::int32_t Requesters(const std::shared_ptr<UiObject>& object);
    // The offscreen texture (RGBA, pixels from the bottom left); null outside painting mode.
    static std::shared_ptr<Texture2D> PaintingTexture(const std::shared_ptr<UiObject>& object);
    // Forgets every object (tests).
    static void Clear();
};

}  // namespace vornel::ui
