/*
 * Ties a window from a UI package to the life of a form object: Awake builds it hidden and puts it
 * on the root, Start makes it visible and OnDestroy disposes it. The three share MainWin_, which
 * stays null when Awake stops early, so the later hooks test it first.
 */
#include "src/ui/UINativeLogic.h"

#include "platform/engine/EngineLog.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "src/ui/UIAssets.h"

namespace vornel::game {

void UINativeLogic::Awake() {
    m_Assets = GetComponent<UIAssets>();
    auto package = m_Assets ? m_Assets->Package() : nullptr;
    if (!package) {
        EngineLog::LogError("native UI form \"" + Name() + "\": no UI package (UIAssets)");
        return;
    }
    // The cast also gives null for an item that exists but is not a component, so both cases end
    // in the error below.
    MainWin_ = std::dynamic_pointer_cast<ui::UiComponent>(package->CreateObject(kMainWindow));
    if (!MainWin_) {
        EngineLog::LogError("native UI form \"" + Name() + "\": UI package \"" + package->Name() +
                            "\" has no component \"" + kMainWindow + "\"");
        return;
    }
    MainWin_->SetVisible(false);
    ui::UiRoot::Instance()->AddChild(MainWin_);
}

void UINativeLogic::Start() {
    if (MainWin_) MainWin_->SetVisible(true);
}

void UINativeLogic::OnDestroy() {
    // The root holds the window too, so it may already be disposed by now; the check avoids a
    // second Dispose.
    if (MainWin_ && !MainWin_->IsDisposed()) MainWin_->Dispose();
}

}  // namespace vornel::game
