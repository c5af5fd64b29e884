/*
 * Stores the facts of the current open and passes the group's and manager's hooks on to the logic
 * component of the same object. OnInit sets those facts and OnRecycle clears most of them, so one
 * instance can serve many opens, while the logic found at the first open is kept throughout. Each
 * hook fetches the logic through Logic() and does nothing when that gives null.
 */
#include "platform/framework/ui/UIForm.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/ui/UIFormLogic.h"
#include "platform/framework/ui/UIGroup.h"

namespace vornel::fw {

const TypeInfo* UIForm::Type() const { return TypeRegistry::Instance().Find<UIForm>(); }

std::shared_ptr<UIGroup> UIForm::GetUIGroup() const { return uiGroup_.lock(); }

std::shared_ptr<UIFormLogic> UIForm::Logic() const { return logic_.Lock(); }

bool UIForm::OnInit(std::int32_t serialId, const std::string& uiFormAssetName, const std::shared_ptr<UIGroup>& uiGroup,
                    bool pauseCoveredUIForm, bool isNewInstance, const Any& userData) {
    serialId_ = serialId;
    uiFormAssetName_ = uiFormAssetName;
    uiGroup_ = uiGroup;
    depthInUIGroup_ = 0;
    uiGroupDepth_ = 0;
    // Without this flag a first OnDepthChanged(0, 0) would match the zeros set above and never
    // reach the logic.
    depthNotified_ = false;
    pauseCoveredUIForm_ = pauseCoveredUIForm;
    // A reused instance skips the lookup and the logic's OnInit; it fails here if the logic is
    // gone.
    if (!isNewInstance) return !logic_.IsNull();
    auto logic = GetComponent<UIFormLogic>();
    // Stored before the logic's OnInit runs, so Logic() already answers inside that hook.
    logic_ = logic;
    if (!logic) return false;
    logic->OnInit(userData);
    return true;
}

void UIForm::OnRecycle() {
    serialId_ = 0;
    uiGroup_.reset();
    depthInUIGroup_ = 0;
    depthNotified_ = false;
    pauseCoveredUIForm_ = true;
    if (auto logic = Logic()) {
        // The fields above are already cleared, so the logic sees serial id 0 and no group here.
        logic->OnRecycle();
        // The manager deactivates pooled instances, whatever the logic did.
        logic->visible_ = false;
        logic->available_ = false;
    }
}

void UIForm::OnOpen(const Any& userData) {
    if (auto logic = Logic()) logic->OnOpen(userData);
}

void UIForm::OnClose(bool isShutdown, const Any& userData) {
    if (auto logic = Logic()) logic->OnClose(isShutdown, userData);
}

void UIForm::OnPause() {
    if (auto logic = Logic()) logic->OnPause();
}

void UIForm::OnResume() {
    if (auto logic = Logic()) logic->OnResume();
}

void UIForm::OnCover() {
    if (auto logic = Logic()) logic->OnCover();
}

void UIForm::OnReveal() {
    if (auto logic = Logic()) logic->OnReveal();
}

void UIForm::OnRefocus(const Any& userData) {
    if (auto logic = Logic()) logic->OnRefocus(userData);
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (auto logic = Logic()) logic->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // In a group of depth 5, the top one of three forms has heard (5, 3); when a fourth opens
    // above it, it is still third from the bottom and the call ends here.
    if (depthNotified_ && uiGroupDepth == uiGroupDepth_ && depthInUIGroup == depthInUIGroup_) return;
    // The values are stored before the hook, so a refresh started inside it compares with the new
    // ones.
    depthNotified_ = true;
    uiGroupDepth_ = uiGroupDepth;
    depthInUIGroup_ = depthInUIGroup;
    if (auto logic = Logic()) logic->OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

}  // namespace vornel::fw
