/*
 * Pairs an engine texture with the size the toolkit uses for it; the size is fixed at construction
 * and is not read from the texture again.
 */
#include "platform/uikit/UiTexture.h"

#include "platform/core/Type.h"
#include "platform/engine/Texture2D.h"

namespace vornel::ui {

UiTexture::UiTexture(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {
    // Tests the member, since the parameter has been moved from. A null texture leaves the size at
    // 0 by 0.
    if (texture_) {
        width_ = texture_->Width();
        height_ = texture_->Height();
    }
}

UiTexture::UiTexture(std::shared_ptr<Texture2D> texture, std::int32_t width, std::int32_t height)
    : texture_(std::move(texture)), width_(width), height_(height) {}

const TypeInfo* UiTexture::Type() const { return TypeRegistry::Instance().Find<UiTexture>(); }

std::shared_ptr<Texture2D> UiTexture::NativeTexture() const { return IsNull(texture_) ? nullptr : texture_; }

}  // namespace vornel::ui
