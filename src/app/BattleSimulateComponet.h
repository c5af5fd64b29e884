#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// Battle simulation switches read by scripts; both start off.
class BattleSimulateComponet : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    bool open = false;
    bool pauseOnStart = false;

protected:
    void Start() override {
        open = false;
        pauseOnStart = false;
    }
};

}  // namespace vornel::game
