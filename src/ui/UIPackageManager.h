#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/uikit/UiPackage.h"
#include "src/ui/RefPackage.h"

namespace vornel::game {

// The UI packages forms use, shared by reference count (the registry's UIPackage entry). Each form instance's
// UIAssets adds one reference when it is created and gives it back when it is destroyed; the package is
// registered with the toolkit while at least one reference is held. Main thread only.
class UIPackageManager : public fw::FrameworkComponent {
public:
    const TypeInfo* Type() const override;

    // By package name.
    std::map<std::string, std::shared_ptr<RefPackage>> PackagePool;

    // A pooled package gains a reference and is returned as it is (the bytes and loader are not used: the package
    // keeps asking the loader of its first registration). Otherwise the package is registered with the toolkit
    // and pooled with one reference. None, with the toolkit's error logged, when the description does not parse.
    std::shared_ptr<ui::UiPackage> AddPackage(const Bytes& bytes, const std::string& name,
                                              ui::UiPackage::ResourceLoader loader);
    // Drops one reference; at none left the package is unregistered and leaves the pool. An unknown name does
    // nothing.
    void RemovePackage(const std::string& name);
    // The toolkit's global button sound becomes the package item at `url` when it is an audio clip; otherwise
    // buttons make no sound.
    void SetButtonSound(const std::string& url);

    // The references a pooled package has; 0 when it is not pooled.
    std::int32_t RefCount(const std::string& name) const;

    // Unregisters every pooled package.
    void OnDestroy() override;
    // Forgets the pool without unregistering (the process ends).
    void OnApplicationQuit() override;
};

}  // namespace vornel::game
