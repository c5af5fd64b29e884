#pragma once

#include "platform/core/Rect.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// Screen safe-area settings of the start scene.
class SafeArea : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    bool renderSafeArea = false;
    Rect TestSafeArea;
    float height = 0;
};

}  // namespace vornel::game
