#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

class UiPackage;
class UiTexture;
struct ComponentDescription;
struct ItemDescription;

// One item of a package: an image, a movie clip, a sound or a component. Images, movie clips and sounds name a
// resource file; their engine asset (a Texture2D, an AudioClip) is asked of the package's resource loader on first
// use and kept until the package is removed. The file may have variants per language branch (UiPackage::SetBranch):
// each asset is asked for by the file of the branch current at that time.
class UiPackageItem : public Object {
public:
    UiPackageItem(const std::shared_ptr<UiPackage>& owner, std::shared_ptr<const ItemDescription> description);
    ~UiPackageItem() override;
    const TypeInfo* Type() const override;

    std::shared_ptr<UiPackage> Owner() const { return owner_.lock(); }
    PackageItemType ItemType() const { return type_; }
    const std::string& Id() const { return id_; }
    const std::string& Name() const { return name_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The resource file for the current branch ("loading_image_01.png"); empty for components.
    std::string File() const;
    // "ui://<package name>/<item name>".
    std::string Url() const;
    // Movie clips: frames and seconds per frame.
    int FrameCount() const { return frameCount_; }
    float Interval() const { return interval_; }
    // Components: the class the item is made as.
    ComponentExtension Extension() const { return extension_; }

    // The engine asset, loaded on first use; none (with a warning) when the loader has none of the right type or
    // for components.
    std::shared_ptr<Object> GetAsset();
    // Images and movie clips: the asset as a toolkit texture of the item's size; none without an asset.
    std::shared_ptr<UiTexture> GetTexture();
    bool IsLoaded() const;
    // Forgets the loaded assets (destroying those the loader allowed to be destroyed).
    void Unload();

    const ItemDescription& Description() const { return *description_; }
    const ComponentDescription* ComponentData() const;

private:
    struct Loaded {
        std::shared_ptr<Object> asset;
        std::shared_ptr<UiTexture> texture;
        DestroyMethod destroyMethod = DestroyMethod::None;
    };
    Loaded* Load();

    std::weak_ptr<UiPackage> owner_;
    std::shared_ptr<const ItemDescription> description_;
    PackageItemType type_;
    std::string id_;
    std::string name_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int frameCount_ = 0;
    float interval_ = 0.1f;
    ComponentExtension extension_ = ComponentExtension::None;
    std::map<std::string, Loaded> loaded_;  // by file
};

}  // namespace vornel::ui
