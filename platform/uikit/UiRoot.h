#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiObject.h"

namespace vornel::ui {

// The root of the UI toolkit's display tree, and the toolkit's process-wide settings.
class UiRoot : public UiContainer {
public:
    using UiContainer::UiContainer;
    static std::shared_ptr<UiRoot> Instance();
    // Drops the root so the next Instance() starts fresh (tests, shutdown).
    static void Reset();

    // The object under the pointer or finger, none when there is none.
    std::shared_ptr<UiObject> TouchTarget() const { return touchTarget_.Lock(); }
    void SetTouchTarget(const std::shared_ptr<UiObject>& target) { touchTarget_ = target; }

    static const std::string& DefaultFont();
    static void SetDefaultFont(std::string font);

private:
    Ref<UiObject> touchTarget_;
};

// The display stage: the top-level display objects the toolkit shows on screen, the root first.
class DisplayStage : public UiContainer {
public:
    using UiContainer::UiContainer;
    static std::shared_ptr<DisplayStage> Instance();
};

}  // namespace vornel::ui
