#pragma once

#include <cstdint>

#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/ShutdownType.h"

namespace vornel::fw {

// The framework's global settings, applied when the component awakes and whenever they change.
class BaseComponent : public FrameworkComponent {
public:
    static constexpr std::int32_t kDefaultFrameRate = 30;

    const TypeInfo* Type() const override;
    void Awake() override;

    // Assets straight from the content source folder instead of packaged content.
    bool EditorResourceMode() const { return editorResourceMode_; }
    void SetEditorResourceMode(bool value) { editorResourceMode_ = value; }

    // Target frames per second of real-time runs.
    std::int32_t FrameRate() const { return frameRate_; }
    void SetFrameRate(std::int32_t value);

    // The engine's time scale; negative values count as 0.
    float GameSpeed() const { return gameSpeed_; }
    void SetGameSpeed(float value);

    // Shuts every framework component down (reverse registration order); Restart then reloads
    // the scene this component is in, at the next frame; Quit asks the engine to quit.
    void Shutdown(ShutdownType shutdownType);

private:
    void ReloadOwnScene();

    bool editorResourceMode_ = false;
    std::int32_t frameRate_ = kDefaultFrameRate;
    float gameSpeed_ = 1.0f;
    bool shuttingDown_ = false;
};

}  // namespace vornel::fw
