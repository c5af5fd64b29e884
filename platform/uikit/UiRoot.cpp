#include "platform/uikit/UiRoot.h"

namespace vornel::ui {

namespace {
std::shared_ptr<UiRoot>& RootSlot() {
    static std::shared_ptr<UiRoot> root;
    return root;
}
std::string& FontSlot() {
    static std::string font;
    return font;
}
}  // namespace

std::shared_ptr<UiRoot> UiRoot::Instance() {
    auto& root = RootSlot();
    if (!root || root->IsDisposed()) {
        root = std::make_shared<UiRoot>("root");
        DisplayStage::Instance()->AddChild(root);
    }
    return root;
}

void UiRoot::Reset() {
    if (auto& root = RootSlot()) root->Dispose();
    RootSlot().reset();
}

const std::string& UiRoot::DefaultFont() { return FontSlot(); }
void UiRoot::SetDefaultFont(std::string font) { FontSlot() = std::move(font); }

std::shared_ptr<DisplayStage> DisplayStage::Instance() {
    static auto stage = std::make_shared<DisplayStage>("stage");
    return stage;
}

}  // namespace vornel::ui
