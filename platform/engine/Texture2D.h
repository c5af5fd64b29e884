#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// An image asset. The headless engine keeps a texture's size and, for one read from a file, its encoded PNG
// bytes; whoever draws it (the image presenter) decodes them.
class Texture2D final : public Object {
public:
    static constexpr const char* kPngExtension = ".png";

    // A texture made at run time: a size, no encoded image.
    Texture2D(std::int32_t width, std::int32_t height);
    Texture2D(std::string name, std::int32_t width, std::int32_t height, Bytes png);
    const TypeInfo* Type() const override;

    // A PNG file: the size from its header. Throws ContentError naming `source` when the bytes are not a PNG
    // image (signature, header chunk, a size of 0 or above 65535).
    static std::shared_ptr<Texture2D> FromPng(const Bytes& bytes, const std::string& source);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The encoded PNG image; empty for a texture made at run time.
    const Bytes& Png() const { return png_; }

private:
    std::string name_;
    std::int32_t width_;
    std::int32_t height_;
    Bytes png_;
};

}  // namespace vornel
