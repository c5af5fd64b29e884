#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"

namespace vornel {
class Texture2D;
}

namespace vornel::ui {

// The toolkit's texture: an engine texture and the size the toolkit uses for it (the texture's own unless given).
class UiTexture : public Object {
public:
    explicit UiTexture(std::shared_ptr<Texture2D> texture);
    UiTexture(std::shared_ptr<Texture2D> texture, std::int32_t width, std::int32_t height);
    const TypeInfo* Type() const override;

    // None once the engine texture is gone.
    std::shared_ptr<Texture2D> NativeTexture() const;
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace vornel::ui
