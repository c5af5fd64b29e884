#pragma once

#include <memory>

#include "platform/engine/SceneObject.h"
#include "src/app/boot/ProcedureBase.h"

namespace vornel {
class Image;
}

namespace vornel::game {

// The boot's entrance: shows the built-in template "Splash/splash" and fades its first image in over
// kFadeSeconds and out again over kFadeSeconds, then changes to ProcedureLaunch when the fade-out ends.
// Without the template or an image in it there is nothing to show, and the next frame changes at once.
class ProcedureSplash : public ProcedureBase {
public:
    static constexpr const char* kTemplateName = "Splash/splash";
    static constexpr float kFadeSeconds = 2.0f;

    const TypeInfo* Type() const override;
    bool UseNative() const override { return true; }

    void OnEnter() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutdown) override;

    // The splash object while it is shown.
    std::shared_ptr<SceneObject> go;

private:
    void FadeOut(const std::shared_ptr<Image>& image);
    void Finish();

    bool nothingToShow_ = false;
};

}  // namespace vornel::game
