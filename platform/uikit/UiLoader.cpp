/*
 * Shows the picture or component an address names and fits it into the loader's rectangle. SetUrl
 * and Reload lead to LoadContent, which clears the old content, then resolves a package item or
 * hands the address to LoadExternal, whose outcome arrives through the two OnExternalLoad methods.
 * Content ends up in texture_ or component_, its natural size in contentSize_, and UpdateLayout
 * places it.
 */
#include "platform/uikit/UiLoader.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/PropertySet.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

UiLoader::UiLoader(std::string name) : UiObject(std::move(name)) {}

UiLoader::~UiLoader() = default;

const TypeInfo* UiLoader::Type() const { return TypeRegistry::Instance().Find<UiLoader>(); }

void UiLoader::SetUrl(const std::string& url) {
    // The same address does not load twice; Reload is the way to try again after a failure.
    if (url == url_) return;
    url_ = url;
    LoadContent();
}

void UiLoader::Reload() { LoadContent(); }

void UiLoader::LoadContent() {
    ClearContent();
    loadFailed_ = false;
    if (url_.empty() || IsDisposed()) return;
    // Tests for the prefix: rfind with position 0 can match at the start alone, so the rest of the
    // string is not searched.
    if (url_.rfind("ui://", 0) != 0) {
        external_ = true;
        LoadExternal();
        return;
    }
    auto item = UiPackage::GetItemByURL(url_);
    if (!item) {
        loadFailed_ = true;
        return;
    }
    switch (item->ItemType()) {
        case PackageItemType::Image:
        case PackageItemType::MovieClip:
            texture_ = item->GetTexture();
            contentSize_ = Vector2(static_cast<float>(item->Width()), static_cast<float>(item->Height()));
            // A package item can exist without yielding a texture, which counts as a failed load
            // too.
            loadFailed_ = texture_ == nullptr;
            break;
        case PackageItemType::Component:
            component_ = std::dynamic_pointer_cast<UiComponent>(UiPackage::CreateObject(item, 0));
            if (component_) {
                component_->SetHome(SharedAs<UiObject>());
                contentSize_ = component_->Size();
            }
            loadFailed_ = component_ == nullptr;
            break;
        case PackageItemType::Sound:
            EngineLog::LogWarning("loader \"" + Name() + "\": " + url_ + " is a sound, not a picture");
            loadFailed_ = true;
            break;
    }
    UpdateLayout();
}

void UiLoader::ClearContent() {
    // Must run before external_ is reset, because the flag tells whether the texture came from
    // outside the packages and goes back through FreeExternal.
    if (texture_ && external_) FreeExternal(texture_);
    texture_.reset();
    external_ = false;
    // The loader created this component itself, so it also disposes it.
    if (component_) component_->Dispose();
    component_.reset();
    contentSize_ = Vector2::zero;
}

void UiLoader::SetTexture(const std::shared_ptr<UiTexture>& texture) {
    // Clearing first also resets external_, so a texture given here is not passed to FreeExternal
    // later.
    ClearContent();
    texture_ = texture;
    loadFailed_ = false;
    if (texture)
        contentSize_ = Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    UpdateLayout();
}

void UiLoader::OnExternalLoadSuccess(const std::shared_ptr<UiTexture>& texture) {
    if (IsDisposed()) {
        // A load may finish after the loader is disposed; the texture is then given back at once,
        // as nothing would hold it.
        if (texture) FreeExternal(texture);
        return;
    }
    if (!texture) {
        OnExternalLoadFailed();
        return;
    }
    // The same texture arriving again is kept, since freeing it would release the one about to be
    // shown.
    if (texture_ && texture_ != texture && external_) FreeExternal(texture_);
    texture_ = texture;
    external_ = true;
    loadFailed_ = false;
    contentSize_ = Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    UpdateLayout();
}

void UiLoader::OnExternalLoadFailed() {
    if (IsDisposed()) return;
    loadFailed_ = true;
}

void UiLoader::LoadExternal() {
    EngineLog::LogWarning("loader \"" + Name() + "\": no way to load \"" + url_ + "\"");
    OnExternalLoadFailed();
}

void UiLoader::FreeExternal(const std::shared_ptr<UiTexture>&) {}

void UiLoader::SetAutoSize(bool on) {
    autoSize_ = on;
    UpdateLayout();
}

// Computes where the content goes, in the loader's own coordinates. Content without a positive
// width and height gives an empty rectangle, which also keeps the divisions below away from zero.
Rect UiLoader::ContentRect() const {
    const float cw = contentSize_.x;
    const float ch = contentSize_.y;
    if (cw <= 0 || ch <= 0) return {};
    const float W = Width();
    const float H = Height();
    float w = cw;
    float h = ch;
    if (!autoSize_) {
        switch (fill_) {
            case LoaderFillType::None: break;
            // The smaller ratio keeps all of the content inside: 200 by 100 in a 100 by 100 loader
            // gives min(0.5, 1) = 0.5, so 100 by 50.
            case LoaderFillType::Scale: {
                float s = std::min(W / cw, H / ch);
                w = cw * s;
                h = ch * s;
                break;
            }
            // Height is matched and width follows the proportions: 50 by 100 in a 200 by 200
            // loader becomes 100 by 200.
            case LoaderFillType::ScaleMatchHeight:
                w = cw * H / ch;
                h = H;
                break;
            case LoaderFillType::ScaleMatchWidth:
                w = W;
                h = ch * W / cw;
                break;
            case LoaderFillType::ScaleFree:
                w = W;
                h = H;
                break;
            // The larger ratio covers the whole loader and may overflow it: 200 by 100 in 100 by
            // 100 keeps its size at scale 1.
            case LoaderFillType::ScaleNoBorder: {
                float s = std::max(W / cw, H / ch);
                w = cw * s;
                h = ch * s;
                break;
            }
        }
    }
    float x = 0;
    float y = 0;
    // Overflowing content gets a negative offset: 200 wide in a loader 100 wide is centred at x =
    // -50. Left and top alignment keep 0.
    if (align_ == UiAlign::Center) x = (W - w) / 2;
    if (align_ == UiAlign::Right) x = W - w;
    if (verticalAlign_ == UiVerticalAlign::Middle) y = (H - h) / 2;
    if (verticalAlign_ == UiVerticalAlign::Bottom) y = H - h;
    return {x, y, w, h};
}

void UiLoader::UpdateLayout() {
    if (autoSize_ && contentSize_.x > 0 && contentSize_.y > 0 && !updatingSize_) {
        // While the flag is set, HandleSizeChanged does nothing, so resizing to the content does
        // not start another layout pass.
        updatingSize_ = true;
        SetSize(contentSize_.x, contentSize_.y);
        updatingSize_ = false;
    }
    if (component_) {
        Rect r = ContentRect();
        // A component is fitted by scaling, not resizing, so its inner layout keeps its natural
        // size: 200 wide content in a rectangle 100 wide gets a scale of 0.5.
        component_->SetPosition(r.x, r.y);
        if (contentSize_.x > 0 && contentSize_.y > 0)
            component_->SetScale(r.width / contentSize_.x, r.height / contentSize_.y);
    }
}

void UiLoader::HandleSizeChanged() {
    // With autoSize on and content present, a size set from outside is replaced by the content's
    // size here.
    if (!updatingSize_) UpdateLayout();
}

void UiLoader::ApplyProperties(const PropertySet& props) {
    UiObject::ApplyProperties(props);
    if (props.Has("fill")) fill_ = props.GetEnum("fill", LoaderFillType::None);
    if (props.Has("align")) align_ = props.GetEnum("align", UiAlign::Left);
    if (props.Has("valign")) verticalAlign_ = props.GetEnum("valign", UiVerticalAlign::Top);
    if (props.Has("color")) color_ = props.GetColor("color");
    if (props.Has("autoSize")) autoSize_ = props.GetBool("autoSize");
    // Goes last, so that content loaded now is laid out with the fill, alignment and autoSize
    // values read above.
    if (props.Has("url")) SetUrl(props.GetString("url"));
}

void UiLoader::Dispose() {
    if (IsDisposed()) return;
    // Runs before the base class disposes the loader, while external textures and the created
    // component can still be released normally.
    ClearContent();
    UiObject::Dispose();
}

}  // namespace vornel::ui
