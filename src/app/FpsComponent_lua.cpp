/*
 * Registers four components and the routine runner with the reflection registry and implements
 * their Type methods. Type looks the description up by C++ class, so the matching Reflect function
 * has to run before it can find one.
 */
#include "platform/core/TypeBuilder.h"
#include "src/app/BattleSimulateComponet.h"
#include "src/app/FpsComponent.h"
#include "src/app/RoutineComponent.h"
#include "src/app/SafeArea.h"

namespace vornel::game {

const TypeInfo* FpsComponent::Type() const { return TypeRegistry::Instance().Find<FpsComponent>(); }
const TypeInfo* SafeArea::Type() const { return TypeRegistry::Instance().Find<SafeArea>(); }
const TypeInfo* BattleSimulateComponet::Type() const {
    return TypeRegistry::Instance().Find<BattleSimulateComponet>();
}
const TypeInfo* RoutineComponent::Type() const { return TypeRegistry::Instance().Find<RoutineComponent>(); }
const TypeInfo* RoutineRunner::Type() const { return TypeRegistry::Instance().Find<RoutineRunner>(); }

// IsShowFPS goes through its getter and setter, while the counter and the label helpers are not
// exposed to scripts.
void ReflectFpsComponent() {
    TypeBuilder<FpsComponent>("FpsComponent")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Property("IsShowFPS", &FpsComponent::IsShowFPS, &FpsComponent::SetIsShowFPS);
}

// These are plain fields, so a script's write changes the value without running any setter.
void ReflectSafeArea() {
    TypeBuilder<SafeArea>("SafeArea")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("renderSafeArea", &SafeArea::renderSafeArea)
        .Field("TestSafeArea", &SafeArea::TestSafeArea)
        .Field("height", &SafeArea::height);
}

// Start sets both switches back to false, so a value that a script writes before Start is lost.
void ReflectBattleSimulateComponet() {
    TypeBuilder<BattleSimulateComponet>("BattleSimulateComponet")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Field("open", &BattleSimulateComponet::open)
        .Field("pauseOnStart", &BattleSimulateComponet::pauseOnStart);
}

// RoutineRunner derives directly from Component, whereas RoutineComponent is a framework
// component; both are described here because they belong together.
void ReflectRoutineComponent() {
    TypeBuilder<RoutineRunner>("RoutineRunner").Base<Component>().Constructor<>();
    TypeBuilder<RoutineComponent>("RoutineComponent").Base<fw::FrameworkComponent>().Constructor<>();
}

}  // namespace vornel::game
