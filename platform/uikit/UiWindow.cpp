/*
 * Keeps a content pane as the window's child, wires the pane's close button to Hide, and hands
 * showing and hiding to UiRoot. A window counts as showing while it has a parent. The button
 * reference and listener id are kept so that the listener can be taken off before the pane is
 * swapped or the window is disposed.
 */
#include "platform/uikit/UiWindow.h"

#include "platform/core/Type.h"
#include "platform/uikit/UiRoot.h"

namespace vornel::ui {

UiWindow::UiWindow(std::string name) : UiComponent(std::move(name)) {}

const TypeInfo* UiWindow::Type() const { return TypeRegistry::Instance().Find<UiWindow>(); }

void UiWindow::SetContentPane(const std::shared_ptr<UiComponent>& pane) {
    if (pane == contentPane_ || IsDisposed()) return;
    // Removal needs both the button and the listener id, so it comes before they are cleared.
    if (auto button = closeButton_.Lock()) button->RemoveClickListener(closeListener_);
    closeButton_.Reset();
    closeListener_ = 0;
    if (contentPane_) RemoveChild(contentPane_);
    contentPane_ = pane;
    if (!pane) return;
    AddChild(pane);
    SetSize(pane->Width(), pane->Height());
    std::shared_ptr<UiObject> button = pane->GetChild("closeButton");
    // The button may also sit one level down, inside the pane's "frame".
    if (!button)
        if (auto frame = std::dynamic_pointer_cast<UiComponent>(pane->GetChild("frame")))
            button = frame->GetChild("closeButton");
    if (!button) return;
    // The callback holds the window weakly, so the button in the window's own tree does not keep
    // the window alive.
    std::weak_ptr<UiWindow> weak = SharedAs<UiWindow>();
    closeListener_ = button->AddClickListener(UiEventListener::Callback0([weak] {
        if (auto w = weak.lock()) w->Hide();
    }));
    closeButton_ = button;
}

void UiWindow::Show() {
    if (IsDisposed()) return;
    UiRoot::Instance()->ShowWindow(SharedAs<UiWindow>());
}

void UiWindow::Hide() {
    if (IsDisposed()) return;
    UiRoot::Instance()->HideWindow(SharedAs<UiWindow>());
}

bool UiWindow::IsShowing() const { return Parent() != nullptr; }

void UiWindow::BringToFront() {
    if (auto parent = Parent()) parent->SetChildIndex(SharedAs<UiObject>(), parent->NumChildren() - 1);
}

void UiWindow::Dispose() {
    if (IsDisposed()) return;
    if (auto button = closeButton_.Lock()) button->RemoveClickListener(closeListener_);
    contentPane_.reset();
    UiComponent::Dispose();
}

}  // namespace vornel::ui
