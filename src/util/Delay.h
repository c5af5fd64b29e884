#pragma once

#include "platform/engine/Component.h"

namespace vornel {
class Engine;
}

namespace vornel::game {

// Shows its object after a delay: at Start it deactivates the object and reactivates it `delayTime` seconds of
// game time later (counted by an engine frame hook, since the inactive object's own components do not run).
// Destroying the component or its object first cancels the reactivation.
class Delay final : public Component {
public:
    ~Delay() override;
    const TypeInfo* Type() const override;

    void Start() override;
    void OnDestroy() override;

    float delayTime = 1.0f;

    // Whether a reactivation is waiting.
    bool IsWaiting() const { return hook_ > 0; }

private:
    void Cancel();

    Engine* engine_ = nullptr;  // the engine the hook is on
    int hook_ = 0;
};

}  // namespace vornel::game
