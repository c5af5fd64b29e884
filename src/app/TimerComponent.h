#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/FrameworkComponent.h"
#include "src/app/TimerHelper.h"

namespace vornel::game {

// The registry's timers: one wheel on game time, one on real time.
class TimerComponent : public fw::FrameworkComponent {
public:
    TimerComponent();
    const TypeInfo* Type() const override;

    std::int32_t Add(std::int32_t delay, std::int32_t cycle, TimerHandler handler);
    std::int32_t AddUnscaled(std::int32_t delay, std::int32_t cycle, TimerHandler handler);
    void Delete(std::int32_t id);
    void DeleteUnscaled(std::int32_t id);

    // Ticks the game-time wheel with the scaled delta, then the real-time wheel with the real delta.
    void Tick(float deltaTime, float unscaledDeltaTime);

    std::shared_ptr<TimerHelper> helper;
    std::shared_ptr<TimerHelper> unscaledTimeHelper;
    std::int32_t tiemrCount = 0;

protected:
    void Update() override;
};

}  // namespace vornel::game
