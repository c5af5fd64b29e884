#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace vornel::ui {
class UiComponent;
}

namespace vornel::game {

class UIAssets;

// The logic of a native form (UINativeComponent): it shows the "Main" component of the form's UI package (the
// UIAssets on the same object) on the toolkit's root. The window is made hidden when the form is created and shown
// from the form's first frame on; it is disposed with the form. Subclasses override the hooks and call these where
// they need them.
class UINativeLogic : public Component {
public:
    static constexpr const char* kMainWindow = "Main";

    const TypeInfo* Type() const override;

    std::int32_t Id = 0;
    std::shared_ptr<UIAssets> m_Assets;
    std::string UIName;

    std::shared_ptr<ui::UiComponent> MainWin() const { return MainWin_; }

    // Creation: takes the UIAssets and makes the hidden "Main" window on the root.
    void Awake() override;
    // First frame: shows the window.
    void Start() override;
    void Update() override {}
    // Disposes the window.
    void OnDestroy() override;

protected:
    std::shared_ptr<ui::UiComponent> MainWin_;
};

}  // namespace vornel::game
