/*
 * Turns a quality level or a test score into engine graphics settings and announces the change.
 * SetTestScore leads to SetQuality, which leads to UpdateQuality, where the settings are applied
 * before the event is fired.
 */
#include "src/app/QualitySettingComponent.h"

#include "platform/engine/GraphicsSettings.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/ReferencePool.h"
#include "src/app/QualityChangeEventArgs.h"

namespace vornel::game {

void QualitySettingComponent::Start() {
    // The event component is taken when a base component exists; otherwise the reference stays
    // empty and no events are sent.
    if (fw::ComponentRegistry::Get<fw::BaseComponent>()) m_EventComponent = fw::ComponentRegistry::Get<fw::EventComponent>();
}

void QualitySettingComponent::SetQuality(Quality level) {
    quality = level;
    UpdateQuality();
}

QualitySettingComponent::Quality QualitySettingComponent::QualityForScore(float score,
                                                                          const std::array<float, 2>& region) {
    // With the default region of 65 and 70, a score of 64 is LOW, 65 and 70 are both MIDDLE, and
    // 71 is HIGH.
    if (score < region[0]) return Quality::LOW;
    if (score <= region[1]) return Quality::MIDDLE;
    return Quality::HIGH;
}

void QualitySettingComponent::SetTestScore(float score) {
    _testScore = score;
    SetQuality(QualityForScore(score, QualityRegion));
}

void QualitySettingComponent::UpdateQuality() {
    GraphicsSettings::SetGlobalMaximumLod(static_cast<std::int32_t>(quality));
    // Shadow distance and cascades are zero at every level, so levels differ here just in the
    // shader limit.
    GraphicsSettings::SetShadowDistance(0);
    GraphicsSettings::SetShadowCascades(0);
    auto events = m_EventComponent.Lock();
    if (!events) return;
    auto self = SharedAs<QualitySettingComponent>();
    events->Fire(self, fw::ReferencePool::Acquire<QualityChangeEventArgs>());
}

}  // namespace vornel::game
