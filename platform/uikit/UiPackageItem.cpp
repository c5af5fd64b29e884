/*
 * Holds one package entry and loads its texture or sound on demand. The constructor reads the
 * fixed values once, while File is looked up at every call because the language branch can change
 * it. GetAsset and GetTexture both go through Load, which asks the owning package's loader and
 * caches the result by file name, so files of different branches have separate entries. Unload
 * empties that cache.
 */
#include "platform/uikit/UiPackageItem.h"

#include "platform/core/Type.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

UiPackageItem::UiPackageItem(const std::shared_ptr<UiPackage>& owner,
                             std::shared_ptr<const ItemDescription> description)
    : owner_(owner),
      description_(std::move(description)),
      type_(description_->type),
      id_(description_->id),
      name_(description_->name) {
    const Vector2 size = description_->props.GetVector2("size");
    width_ = static_cast<std::int32_t>(size.x);
    height_ = static_cast<std::int32_t>(size.y);
    frameCount_ = description_->props.GetInt("frames", type_ == PackageItemType::MovieClip ? 1 : 0);
    interval_ = description_->props.GetFloat("interval", 0.1f);
    if (description_->component) extension_ = description_->component->extension;
}

UiPackageItem::~UiPackageItem() = default;

const TypeInfo* UiPackageItem::Type() const { return TypeRegistry::Instance().Find<UiPackageItem>(); }

std::string UiPackageItem::File() const { return description_->props.GetString("file"); }

// UiObjectPool and UiObjectFactory look things up by this text, so its form, package name then
// item name, has to stay the same.
std::string UiPackageItem::Url() const {
    auto owner = Owner();
    return UiPackage::GetItemURL(owner ? owner->Name() : std::string(), name_);
}

const ComponentDescription* UiPackageItem::ComponentData() const { return description_->component.get(); }

// Answers null for components, items without a file, a lost owner or a failed load. The pointer
// leads into loaded_ and stops being valid at Unload, so callers copy what they need at once.
UiPackageItem::Loaded* UiPackageItem::Load() {
    if (type_ == PackageItemType::Component) return nullptr;
    const std::string file = File();
    if (file.empty()) return nullptr;
    // An entry whose asset has since become null is loaded again and overwritten below.
    if (auto it = loaded_.find(file); it != loaded_.end() && !IsNull(it->second.asset)) return &it->second;
    auto owner = Owner();
    if (!owner) return nullptr;
    // Splits at the last dot: "a.b.png" gives "a.b" and ".png", and a name with no dot gets an
    // empty extension.
    const auto dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    const char* typeName = type_ == PackageItemType::Sound ? "AudioClip" : "Texture2D";
    LoadedResource resource = owner->LoadResource(stem, extension, typeName);
    Loaded loaded;
    loaded.destroyMethod = resource.destroyMethod;
    if (type_ == PackageItemType::Sound) {
        // An asset of another type is left out, so it ends in the warning below like a missing
        // one.
        if (std::dynamic_pointer_cast<AudioClip>(resource.asset)) loaded.asset = resource.asset;
    } else if (auto texture = std::dynamic_pointer_cast<Texture2D>(resource.asset)) {
        loaded.asset = texture;
        loaded.texture = width_ > 0 && height_ > 0 ? std::make_shared<UiTexture>(texture, width_, height_)
                                                   : std::make_shared<UiTexture>(texture);
    }
    // Nothing is cached on failure, so the next request asks the loader again.
    if (IsNull(loaded.asset)) {
        EngineLog::LogWarning("UI package \"" + owner->Name() + "\": no " + typeName + " for item \"" + name_ +
                              "\" (file \"" + file + "\")");
        return nullptr;
    }
    return &(loaded_[file] = std::move(loaded));
}

std::shared_ptr<Object> UiPackageItem::GetAsset() {
    Loaded* loaded = Load();
    return loaded ? loaded->asset : nullptr;
}

std::shared_ptr<UiTexture> UiPackageItem::GetTexture() {
    Loaded* loaded = Load();
    return loaded ? loaded->texture : nullptr;
}

bool UiPackageItem::IsLoaded() const {
    auto it = loaded_.find(File());
    return it != loaded_.end() && !IsNull(it->second.asset);
}

void UiPackageItem::Unload() {
    // Moved out first, so the cache is already empty when assets are destroyed.
    auto loaded = std::move(loaded_);
    loaded_.clear();
    for (auto& [file, l] : loaded) {
        // Entries with another destroy method just lose this reference when the local map goes.
        if (l.destroyMethod != DestroyMethod::Destroy) continue;
        if (std::dynamic_pointer_cast<SceneObject>(l.asset) || std::dynamic_pointer_cast<Component>(l.asset))
            SceneObject::DestroyImmediate(l.asset);
    }
}

}  // namespace vornel::ui
