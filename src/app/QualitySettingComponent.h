#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::game {

// Graphics quality levels, chosen by a score or a device benchmark.
class QualitySettingComponent : public fw::FrameworkComponent {
public:
    // The numbers are the engine's global shader level-of-detail limit.
    enum class Quality : std::int32_t { LOW = 100, MIDDLE = 200, HIGH = 300 };

    const TypeInfo* Type() const override;

    std::array<float, 2> QualityRegion{65, 70};
    Quality quality = Quality::HIGH;

    void SetQuality(Quality level);
    float TestScore() const { return _testScore; }
    // Stores the score, derives the level from it and applies it.
    void SetTestScore(float score);
    static Quality QualityForScore(float score, const std::array<float, 2>& region);

    void UpdateQuality();

protected:
    void Start() override;

private:
    float _testScore = 0;
    Ref<fw::EventComponent> m_EventComponent;
};

}  // namespace vornel::game
