/*
 * Shares toolkit packages between their users by counting references per name. AddPackage and
 * RemovePackage have to be called in pairs: the first add registers the package, the last remove
 * unregisters it, and calls in between only move the count.
 */
#include "src/ui/UIPackageManager.h"

#include "platform/engine/AudioClip.h"
#include "platform/uikit/UiConfig.h"

namespace vornel::game {

std::shared_ptr<ui::UiPackage> UIPackageManager::AddPackage(const Bytes& bytes, const std::string& name,
                                                            ui::UiPackage::ResourceLoader loader) {
    if (auto it = PackagePool.find(name); it != PackagePool.end()) {
        ++it->second->refcount;
        return it->second->package;
    }
    auto package = ui::UiPackage::AddPackage(bytes, name, std::move(loader));
    // Nothing is pooled on a failure, so a later call with the same name tries the registration
    // again.
    if (!package) return nullptr;
    PackagePool[name] = std::make_shared<RefPackage>(package, 1);
    return package;
}

void UIPackageManager::RemovePackage(const std::string& name) {
    auto it = PackagePool.find(name);
    if (it == PackagePool.end()) return;
    // After two adds, the first remove takes the count from 2 to 1 and returns here; the second
    // reaches 0 and goes on to unregister.
    if (--it->second->refcount > 0) return;
    if (it->second->package) ui::UiPackage::RemovePackage(it->second->package->Id());
    PackagePool.erase(it);
}

void UIPackageManager::SetButtonSound(const std::string& url) {
    ui::UiConfig::buttonSound = std::dynamic_pointer_cast<AudioClip>(ui::UiPackage::GetItemAssetByURL(url));
}

std::int32_t UIPackageManager::RefCount(const std::string& name) const {
    auto it = PackagePool.find(name);
    return it == PackagePool.end() ? 0 : it->second->refcount;
}

void UIPackageManager::OnDestroy() {
    // The pool is moved out first, so a RemovePackage call that arrives while the packages are
    // being unregistered finds no entry and does nothing, and no package is removed twice.
    auto pool = std::move(PackagePool);
    PackagePool.clear();
    for (const auto& [name, ref] : pool)
        if (ref->package) ui::UiPackage::RemovePackage(ref->package->Id());
    fw::FrameworkComponent::OnDestroy();
}

void UIPackageManager::OnApplicationQuit() { PackagePool.clear(); }

}  // namespace vornel::game
