#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/uikit/UiObject.h"

namespace vornel::ui {

class UiTexture;

// A package image: its texture tinted by `color`. Setting `url` to a "ui://" address of an image shows that image
// (an address that names no image is a warning and leaves the image empty).
class UiImage : public UiObject {
public:
    explicit UiImage(std::string name = {});
    const TypeInfo* Type() const override;

    const std::string& Url() const { return url_; }
    void SetUrl(const std::string& url);
    std::shared_ptr<UiTexture> Texture() const { return texture_; }
    void SetTexture(const std::shared_ptr<UiTexture>& texture) { texture_ = texture; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

protected:
    void ApplyProperties(const PropertySet& props) override;

private:
    std::string url_;
    std::shared_ptr<UiTexture> texture_;
    Color color_ = Color::white;
};

}  // namespace vornel::ui
