/*
 * Runs two independent timer helpers with 20 ms jiffies, one fed the scaled frame time and one the
 * unscaled.
 */
#include "src/app/TimerComponent.h"

#include "platform/engine/Time.h"

namespace vornel::game {

TimerComponent::TimerComponent()
    : helper(std::make_shared<TimerHelper>(20)), unscaledTimeHelper(std::make_shared<TimerHelper>(20)) {
    helper->init();
    unscaledTimeHelper->init();
}

std::int32_t TimerComponent::Add(std::int32_t delay, std::int32_t cycle, TimerHandler handler) {
    return helper->add(delay, cycle, std::move(handler));
}

std::int32_t TimerComponent::AddUnscaled(std::int32_t delay, std::int32_t cycle, TimerHandler handler) {
    return unscaledTimeHelper->add(delay, cycle, std::move(handler));
}

// Each helper numbers its timers from 1, so a number from AddUnscaled passed here could cancel an
// unrelated game-time timer.
void TimerComponent::Delete(std::int32_t id) { helper->del(id); }

void TimerComponent::DeleteUnscaled(std::int32_t id) { unscaledTimeHelper->del(id); }

void TimerComponent::Tick(float deltaTime, float unscaledDeltaTime) {
    // Sampled before the ticks and from the game-time helper alone.
    tiemrCount = helper->Count();
    helper->tick(deltaTime);
    unscaledTimeHelper->tick(unscaledDeltaTime);
}

void TimerComponent::Update() { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

}  // namespace vornel::game
