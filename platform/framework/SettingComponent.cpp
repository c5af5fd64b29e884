/*
 * Ties the setting store to the component's life cycle: Awake points it at the file and loads it,
 * and each shutdown hook saves pending changes. A save clears the dirty flag, so later hooks write
 * nothing new.
 */
#include "platform/framework/SettingComponent.h"

#include "platform/core/Type.h"
#include "platform/engine/Application.h"

namespace vornel::fw {

const TypeInfo* SettingComponent::Type() const { return TypeRegistry::Instance().Find<SettingComponent>(); }

void SettingComponent::Awake() {
    FrameworkComponent::Awake();
    // The path must be set before Load, which reads whatever path the store holds.
    store_.SetFilePath(Application::PersistentDataPath() + "/" + kFileName);
    store_.Load();
}

void SettingComponent::OnShutdown(ShutdownType) { store_.SaveIfDirty(); }

void SettingComponent::OnApplicationQuit() { store_.SaveIfDirty(); }

void SettingComponent::OnDestroy() {
    store_.SaveIfDirty();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
