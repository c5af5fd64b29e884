/*
 * Runs the splash as a chain of callbacks: OnEnter builds the object and starts the fade-in, its
 * completion calls FadeOut, and the completion of that fade calls Finish, which changes the state.
 * With kFadeSeconds at 2 the chain takes 2 + 2 = 4 seconds. When OnEnter stops early,
 * nothingToShow_ makes OnUpdate change the state instead.
 */
#include "src/app/boot/launch/ProcedureSplash.h"

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/tween/ImageTweens.h"
#include "src/app/boot/launch/ProcedureLaunch.h"

namespace vornel::game {

void ProcedureSplash::OnEnter() {
    ProcedureBase::OnEnter();
    nothingToShow_ = false;
    auto splash = BuiltinResources::Load<ObjectTemplate>(kTemplateName);
    if (!splash) {
        fw::FrameworkLog::Warning(std::string("The splash template \"") + kTemplateName + "\" is missing.");
        // Leaves the change to OnUpdate, so that the state is not switched while it is still being
        // entered.
        nothingToShow_ = true;
        return;
    }
    try {
        go = splash->Instantiate();
    } catch (const ContentError& e) {
        fw::FrameworkLog::Error(std::string("The splash cannot be shown: ") + e.what());
        nothingToShow_ = true;
        return;
    }
    auto image = go->GetComponentInChildren<Image>(true);
    if (!image) {
        fw::FrameworkLog::Warning(std::string("The splash template \"") + kTemplateName + "\" has no image.");
        nothingToShow_ = true;
        return;
    }
    // Alpha goes to 0 before the object is activated, so the image cannot flash up opaque ahead of
    // the fade.
    image->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    image->GetSceneObject()->SetActive(true);
    std::weak_ptr<ProcedureSplash> self = SharedAs<ProcedureSplash>();
    std::weak_ptr<Image> weakImage = image;
    tween::ImageTweens::FadeTo(image, 1.0f, kFadeSeconds)->WhenCompleted([self, weakImage] {
        auto me = self.lock();
        auto img = weakImage.lock();
        if (me && img) me->FadeOut(img);
    });
}

void ProcedureSplash::FadeOut(const std::shared_ptr<Image>& image) {
    std::weak_ptr<ProcedureSplash> self = SharedAs<ProcedureSplash>();
    std::weak_ptr<Image> weakImage = image;
    tween::ImageTweens::FadeTo(image, 0.0f, kFadeSeconds)->WhenCompleted([self, weakImage] {
        if (auto img = weakImage.lock())
            if (auto owner = img->GetSceneObject()) owner->SetActive(false);
        // Runs even when the image is gone, so losing it during the fade-out does not hold up the
        // boot.
        if (auto me = self.lock()) me->Finish();
    });
}

void ProcedureSplash::Finish() {
    // The fade may end after another procedure has taken over, and then no change must be made.
    if (IsCurrent()) ChangeState<ProcedureLaunch>();
}

void ProcedureSplash::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ProcedureBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (nothingToShow_) ChangeState<ProcedureLaunch>();
}

void ProcedureSplash::OnLeave(bool isShutdown) {
    // Also covers a template without an image, whose object was created before the search failed.
    if (go) SceneObject::DestroyImmediate(go);
    go.reset();
    ProcedureBase::OnLeave(isShutdown);
}

}  // namespace vornel::game
