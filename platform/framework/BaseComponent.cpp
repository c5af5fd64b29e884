/*
 * Pushes the frame rate and time scale to the engine, on awaking and on each setter call, and runs
 * the framework's shutdown. Shutdown first lets ComponentRegistry call the components' hooks, then
 * quits or reloads the scene according to the type, and last passes on a hook's exception. The
 * flag shuttingDown_ spans that whole sequence.
 */
#include "platform/framework/BaseComponent.h"

#include <exception>

#include "platform/core/Type.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {

namespace {

// Clears the flag however the shutdown ends.
class ShutdownScope {
public:
    // Holds a reference, so the flag must outlive the scope; here it is a member of the component
    // being shut down.
    explicit ShutdownScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ShutdownScope() { flag_ = false; }
    ShutdownScope(const ShutdownScope&) = delete;
    ShutdownScope& operator=(const ShutdownScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

const TypeInfo* BaseComponent::Type() const { return TypeRegistry::Instance().Find<BaseComponent>(); }

void BaseComponent::Awake() {
    // The base version registers this component, which lets ShutdownAll and the lookups find it.
    FrameworkComponent::Awake();
    GraphicsSettings::SetTargetFrameRate(frameRate_);
    Time::SetTimeScale(gameSpeed_);
}

void BaseComponent::SetFrameRate(std::int32_t value) {
    frameRate_ = value;
    GraphicsSettings::SetTargetFrameRate(value);
}

void BaseComponent::SetGameSpeed(float value) {
    // The clamped value is what gets stored, so GameSpeed() agrees with the engine: -0.5 gives 0,
    // while 2 stays 2.
    gameSpeed_ = value < 0 ? 0 : value;
    Time::SetTimeScale(gameSpeed_);
}

void BaseComponent::Shutdown(ShutdownType shutdownType) {
    // A component's shutdown hook that asks for another shutdown must not recurse.
    if (shuttingDown_) return;
    ShutdownScope scope(shuttingDown_);
    // The quit or restart happens even when a component fails to shut down.
    std::exception_ptr failure;
    try {
        ComponentRegistry::ShutdownAll(shutdownType);
    } catch (...) {
        failure = std::current_exception();
    }
    // Any other type ends here, with the components shut down and the engine and scene left as
    // they are.
    if (shutdownType == ShutdownType::Quit) {
        Application::Quit();
    } else if (shutdownType == ShutdownType::Restart) {
        ReloadOwnScene();
    }
    // Rethrown last, so the quit or reload has already been requested when the caller sees the
    // exception.
    if (failure) std::rethrow_exception(failure);
}

void BaseComponent::ReloadOwnScene() {
    if (!Engine::Current()) return;
    auto owner = GetSceneObject();
    // A component without an object, an object without a scene and a scene without a path all end
    // in the warning below.
    auto scene = owner ? owner->GetScene() : nullptr;
    if (!scene || scene->Path().empty()) {
        FrameworkLog::Warning("The scene of the base component has no path; it can not be reloaded.");
        return;
    }
    SceneManager::Current().LoadSceneAsync(scene->Path(), LoadSceneMode::Single);
}

}  // namespace vornel::fw
