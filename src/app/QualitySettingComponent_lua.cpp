/*
 * Registers the quality component, its change event and the device test with the reflection
 * registry, and implements their Type methods by looking those descriptions up.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/PerformanceTest.h"
#include "src/app/QualityChangeEventArgs.h"
#include "src/app/QualitySettingComponent.h"

namespace vornel::game {

const TypeInfo* QualitySettingComponent::Type() const {
    return TypeRegistry::Instance().Find<QualitySettingComponent>();
}
const TypeInfo* QualityChangeEventArgs::Type() const {
    return TypeRegistry::Instance().Find<QualityChangeEventArgs>();
}
const TypeInfo* PerformanceTest::Type() const { return TypeRegistry::Instance().Find<PerformanceTest>(); }

void ReflectQualitySettingComponent() {
    using Q = QualitySettingComponent;
    // The builder is kept in a variable because the enum below needs its type info as the outer
    // type. The enum's numbers repeat those in the header and must change with them.
    TypeBuilder<Q> b("QualitySettingComponent");
    // The nested enum first, so the members that use it know its type.
    ReflectEnum<Q::Quality>("Quality", {{"LOW", 100}, {"MIDDLE", 200}, {"HIGH", 300}}).SetOuter(&b.Info());
    // Writing "quality" stores the value without applying it, while SetQuality or assigning
    // TestScore also updates the engine and raises the event.
    b.Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("quality", &Q::quality)
        .Method("SetQuality", &Q::SetQuality)
        .Property("TestScore", &Q::TestScore, &Q::SetTestScore);
}

// Exposes the id as a static property, so scripts can read it without creating an event.
void ReflectQualityChangeEventArgs() {
    TypeBuilder<QualityChangeEventArgs>("QualityChangeEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &QualityChangeEventArgs::EventId);
}

// The limits are read when PerformanceTest starts, so changing them later does not rate the device
// again.
void ReflectPerformanceTest() {
    TypeBuilder<PerformanceTest>("PerformanceTest")
        .Base<Component>()
        .Constructor<>()
        .Field("minGraphicMemorySize", &PerformanceTest::minGraphicMemorySize)
        .Field("minSystemMemorySize", &PerformanceTest::minSystemMemorySize)
        .Field("minProcessorFrequency", &PerformanceTest::minProcessorFrequency);
}

}  // namespace vornel::game
