#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/engine/Component.h"

namespace vornel::ui {
class UiPackage;
}

namespace vornel::game {

// The UI package of a form template: its name and the engine assets authored with the template (the package
// description "<PackageName>_fui" and every image and sound the package names). When the component is created it
// registers the package with the UI package manager (one reference per component) and answers the toolkit's
// resource requests from Depends; when it is destroyed it gives its reference back.
class UIAssets : public Component {
public:
    static constexpr const char* kDescriptionSuffix = "_fui";

    const TypeInfo* Type() const override;

    std::string PackageName;
    std::vector<std::shared_ptr<Object>> Depends;

    // The registered package; none when there is no description or no UI package manager. The first call
    // registers it (the component's creation does, so a form logic on the same object may ask before or after).
    std::shared_ptr<ui::UiPackage> Package();
    // The first element of Depends with that name; the type plays no part.
    std::shared_ptr<Object> GetAsset(const Any& type, const std::string& AssetName) const;

    // The name of an engine asset (a text asset, texture, audio clip or template); empty for other objects.
    static std::string NameOf(const std::shared_ptr<Object>& asset);

    void Awake() override;
    void OnDestroy() override;

private:
    void Register();

    std::shared_ptr<ui::UiPackage> m_package;
    bool registrationTried_ = false;
    // Whether this component holds a reference of the package pool (only then does it give one back).
    bool holdsReference_ = false;
};

}  // namespace vornel::game
