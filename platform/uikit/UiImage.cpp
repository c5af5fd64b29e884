/*
 * Turns an image's address into a texture through the package lookup and keeps both. The texture
 * is dropped before the lookup, so an empty, unknown or non-image address leaves no old picture
 * behind, while Url still returns what was set. SetTexture replaces the texture without touching
 * the address.
 */
#include "platform/uikit/UiImage.h"

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

UiImage::UiImage(std::string name) : UiObject(std::move(name)) {}

const TypeInfo* UiImage::Type() const { return TypeRegistry::Instance().Find<UiImage>(); }

void UiImage::SetUrl(const std::string& url) {
    url_ = url;
    texture_.reset();
    if (url.empty()) return;
    auto item = UiPackage::GetItemByURL(url);
    if (!item) return;
    if (item->ItemType() != PackageItemType::Image) {
        EngineLog::LogWarning("image \"" + Name() + "\": " + url + " is not an image");
        return;
    }
    texture_ = item->GetTexture();
}

void UiImage::ApplyProperties(const PropertySet& props) {
    UiObject::ApplyProperties(props);
    if (props.Has("color")) color_ = props.GetColor("color");
}

}  // namespace vornel::ui
