/*
 * Picks the starting quality level from the device's memory and processor figures.
 */
#include "src/app/PerformanceTest.h"

#include "platform/engine/Device.h"
#include "src/app/ClientApp.h"
#include "src/app/QualitySettingComponent.h"

namespace vornel::game {

bool PerformanceTest::IsLowEnd() const {
    // One weak figure is enough. Memory exactly at its limit passes, but a processor frequency of
    // exactly 1800 counts as low.
    return Device::GraphicsMemorySize() < minGraphicMemorySize || Device::SystemMemorySize() < minSystemMemorySize ||
           Device::ProcessorFrequency() <= minProcessorFrequency;
}

void PerformanceTest::Start() {
    auto quality = ClientApp::QualitySetting.Lock();
    // If the slot is not filled by now, the quality stays as it was.
    if (!quality) return;
    quality->SetQuality(IsLowEnd() ? QualitySettingComponent::Quality::LOW : QualitySettingComponent::Quality::HIGH);
}

}  // namespace vornel::game
