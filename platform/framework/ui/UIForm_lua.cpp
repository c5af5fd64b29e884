/*
 * Describes UIForm for reflection with getters alone and no constructor, so users of this
 * description can read a form's identity, place and logic but cannot create a form or set these
 * properties.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/framework/ui/UIFormLogic.h"
#include "platform/framework/ui/UIGroup.h"

namespace vornel::fw {

void ReflectUIForm() {
    TypeBuilder<UIForm>("UIForm")
        .Base<Component>()
        .Property("SerialId", &UIForm::SerialId)
        .Property("UIFormAssetName", &UIForm::UIFormAssetName)
        .Property("UIGroup", &UIForm::GetUIGroup)
        .Property("DepthInUIGroup", &UIForm::DepthInUIGroup)
        .Property("PauseCoveredUIForm", &UIForm::PauseCoveredUIForm)
        .Property("Logic", &UIForm::Logic);
}

}  // namespace vornel::fw
