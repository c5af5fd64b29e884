#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UiComponent.h"

namespace vornel::ui {

// A component shown on the root by Show and taken off by Hide. Its `contentPane` is its content: setting it adds it
// as the window's child and gives the window its size; a child of the pane named "closeButton" hides the window
// when clicked. Subclasses override OnShown / OnHide.
class UiWindow : public UiComponent {
public:
    explicit UiWindow(std::string name = {});
    const TypeInfo* Type() const override;

    std::shared_ptr<UiComponent> ContentPane() const { return contentPane_; }
    void SetContentPane(const std::shared_ptr<UiComponent>& pane);

    // Adds the window to the root, in front of the other children (UiRoot::ShowWindow).
    void Show();
    void Hide();
    bool IsShowing() const;
    bool Modal() const { return modal_; }
    void SetModal(bool modal) { modal_ = modal; }
    // Moves the window in front of its siblings.
    void BringToFront();

    void Dispose() override;

protected:
    friend class UiRoot;
    virtual void OnShown() {}
    virtual void OnHide() {}

private:
    std::shared_ptr<UiComponent> contentPane_;
    std::int64_t closeListener_ = 0;
    Ref<UiObject> closeButton_;
    bool modal_ = false;
};

}  // namespace vornel::ui
