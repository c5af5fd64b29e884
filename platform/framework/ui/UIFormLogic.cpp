/*
 * Ties the form's availability and visibility to the active state of its object. SetVisible
 * refuses to act on an unavailable form, so OnOpen sets available_ before showing and OnClose
 * hides before clearing it.
 */
#include "platform/framework/ui/UIFormLogic.h"

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ui/UIForm.h"

namespace vornel::fw {

const TypeInfo* UIFormLogic::Type() const { return TypeRegistry::Instance().Find<UIFormLogic>(); }

void UIFormLogic::SetVisible(bool visible) {
    if (!available_) {
        FrameworkLog::Warning("UI form '" + Name() + "' is not available.");
        return;
    }
    // InternalSetVisible runs only on a real change, so closing a form that OnPause has already
    // hidden does not call it again.
    if (visible_ == visible) return;
    visible_ = visible;
    InternalSetVisible(visible);
}

std::shared_ptr<Transform> UIFormLogic::CachedTransform() const {
    auto t = cachedTransform_.lock();
    // A destroyed transform can still be held by shared pointers elsewhere, so a successful lock
    // alone is not enough.
    return IsNull(t) ? nullptr : t;
}

void UIFormLogic::OnInit(const Any& /*userData*/) {
    if (cachedTransform_.expired()) cachedTransform_ = GetTransform();
    uiForm_ = GetComponent<UIForm>();
}

void UIFormLogic::OnOpen(const Any& /*userData*/) {
    available_ = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const Any& /*userData*/) {
    SetVisible(false);
    available_ = false;
}

void UIFormLogic::OnPause() { SetVisible(false); }

void UIFormLogic::OnResume() { SetVisible(true); }

void UIFormLogic::InternalSetVisible(bool visible) {
    if (auto object = GetSceneObject()) object->SetActive(visible);
}

}  // namespace vornel::fw
