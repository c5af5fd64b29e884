#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/uikit/UiEnums.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

class UiComponent;
class UiTexture;

// A box that shows what its `url` names. A "ui://" address of a package image shows the image's texture; one of a
// package component shows a new instance of the component (`component`); a "ui://" address that names nothing is
// a warning and a failed load. Any other address goes to LoadExternal, which subclasses override to load it their
// way and which reports through OnExternalLoadSuccess / OnExternalLoadFailed (at once or later); the base has no
// way to load such addresses and reports a failure. Setting the url it has already does nothing (Reload loads
// again); an empty url clears the content.
//
// Packages create their loaders through UiObjectFactory, so a game can make its own subclass the loader kind.
class UiLoader : public UiObject {
public:
    explicit UiLoader(std::string name = {});
    ~UiLoader() override;
    const TypeInfo* Type() const override;

    const std::string& Url() const { return url_; }
    void SetUrl(const std::string& url);
    std::string Icon() const override { return url_; }
    void SetIcon(const std::string& icon) override { SetUrl(icon); }
    void Reload();

    // What the loader shows (none while nothing is loaded). Setting a texture shows it without changing the url.
    std::shared_ptr<UiTexture> Texture() const { return texture_; }
    void SetTexture(const std::shared_ptr<UiTexture>& texture);
    std::shared_ptr<UiComponent> Component() const { return component_; }
    // Whether the last load failed.
    bool LoadFailed() const { return loadFailed_; }

    LoaderFillType Fill() const { return fill_; }
    void SetFill(LoaderFillType fill) { fill_ = fill; }
    UiAlign Align() const { return align_; }
    void SetAlign(UiAlign align) { align_ = align; }
    UiVerticalAlign VerticalAlign() const { return verticalAlign_; }
    void SetVerticalAlign(UiVerticalAlign align) { verticalAlign_ = align; }
    // The loader takes its content's size.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Where the content sits in the loader's coordinates, by fill and alignment (empty without content).
    Rect ContentRect() const;

    // Reports of an external load (LoadExternal).
    void OnExternalLoadSuccess(const std::shared_ptr<UiTexture>& texture);
    void OnExternalLoadFailed();

    void Dispose() override;

protected:
    // Loads a url that is not a "ui://" address.
    virtual void LoadExternal();
    // The content of an external load is dropped (the url changes or the loader goes).
    virtual void FreeExternal(const std::shared_ptr<UiTexture>& texture);
    void ApplyProperties(const PropertySet& props) override;
    void HandleSizeChanged() override;

private:
    void LoadContent();
    void ClearContent();
    void UpdateLayout();

    std::string url_;
    std::shared_ptr<UiTexture> texture_;
    std::shared_ptr<UiComponent> component_;
    LoaderFillType fill_ = LoaderFillType::None;
    UiAlign align_ = UiAlign::Left;
    UiVerticalAlign verticalAlign_ = UiVerticalAlign::Top;
    Color color_ = Color::white;
    Vector2 contentSize_;
    bool autoSize_ = false;
    bool loadFailed_ = false;
    bool external_ = false;
    bool updatingSize_ = false;
};

}  // namespace vornel::ui
