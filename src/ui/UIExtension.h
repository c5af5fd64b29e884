#pragma once

#include <memory>

#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// UI operations the game adds to the framework's UI manager.
class UIExtension {
public:
    // Hands the escape key to the topmost stacked form. Until forms are stacked there is none,
    // and the call does nothing.
    static void EscapeUI(const std::shared_ptr<fw::FrameworkComponent>& ui);
    // How many times escape was handed on (for tests and the runner's log).
    static int EscapeCount();
};

}  // namespace vornel::game
