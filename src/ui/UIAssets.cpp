/*
 * Turns the assets authored with a form into a registered UI package. Awake or an earlier call of
 * Package leads to Register, which finds the description in Depends and gives the package manager
 * a loader that serves the other assets by name. OnDestroy returns the reference that Register
 * took.
 */
#include "src/ui/UIAssets.h"

#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiPackage.h"
#include "src/app/ClientApp.h"
#include "src/ui/UIPackageManager.h"

namespace vornel::game {

// Each supported kind is tried in turn, and the first cast that succeeds supplies the name.
std::string UIAssets::NameOf(const std::shared_ptr<Object>& asset) {
    if (IsNull(asset)) return {};
    if (auto text = std::dynamic_pointer_cast<TextAsset>(asset)) return text->Name();
    if (auto texture = std::dynamic_pointer_cast<Texture2D>(asset)) return texture->Name();
    if (auto clip = std::dynamic_pointer_cast<AudioClip>(asset)) return clip->Name();
    if (auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(asset)) return tpl->Name();
    return {};
}

std::shared_ptr<Object> UIAssets::GetAsset(const Any& /*type*/, const std::string& AssetName) const {
    for (const auto& asset : Depends)
        if (!IsNull(asset) && NameOf(asset) == AssetName) return asset;
    return nullptr;
}

std::shared_ptr<ui::UiPackage> UIAssets::Package() {
    // The flag records the attempt, not its success: Awake and a form logic may both ask, yet the
    // package is registered once, and a failed attempt is not repeated.
    if (!registrationTried_) Register();
    return m_package;
}

void UIAssets::Awake() { Package(); }

void UIAssets::Register() {
    registrationTried_ = true;
    // With the package name "Shop" this looks for "Shop_fui". The first asset of that name
    // decides: if it is not a text asset, the cast gives null and registration stops.
    auto description = std::dynamic_pointer_cast<TextAsset>(GetAsset(Any(), PackageName + kDescriptionSuffix));
    if (!description) {
        EngineLog::LogWarning("UIAssets of \"" + Name() + "\": no package description \"" + PackageName +
                              kDescriptionSuffix + "\" in Depends");
        return;
    }
    auto manager = ClientApp::UIPackage.Lock();
    if (!manager) {
        EngineLog::LogWarning("UIAssets of \"" + Name() + "\": no UI package manager to register \"" + PackageName +
                              "\" with");
        return;
    }
    // The assets belong to the template, so the toolkit may only forget them. The loader keeps the list itself:
    // the package outlives this component when another form shares it.
    auto assets = std::make_shared<const std::vector<std::shared_ptr<Object>>>(Depends);
    // Requests are matched by name alone; an unknown name gets an empty resource.
    auto loader = [assets](const std::string& name, const std::string&, const std::string&) {
        for (const auto& asset : *assets)
            if (!IsNull(asset) && NameOf(asset) == name) return ui::LoadedResource{asset, ui::DestroyMethod::None};
        return ui::LoadedResource{};
    };
    m_package = manager->AddPackage(description->GetBytes(), PackageName, loader);
    // A reference is owed only if the manager returned a package.
    holdsReference_ = m_package != nullptr;
}

void UIAssets::OnDestroy() {
    if (holdsReference_) {
        // The reference is returned by name, so PackageName must not change after registration.
        if (auto manager = ClientApp::UIPackage.Lock()) manager->RemovePackage(PackageName);
        holdsReference_ = false;
    }
    // registrationTried_ stays true, so a later call of Package returns null and does not register
    // again.
    m_package.reset();
}

}  // namespace vornel::game
