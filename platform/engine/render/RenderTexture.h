#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

namespace vornel {

class Texture2D;

// What a render texture's pixels were meant to hold: the device's default, 8 or 4 bits per channel, half or full
// floats, or depth only.
enum class RenderTextureFormat : std::int32_t {
    Default = 0,
    ARGB32 = 1,
    ARGB4444 = 2,
    ARGBHalf = 3,
    ARGBFloat = 4,
    Depth = 5
};
enum class TextureFilter : std::int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrap : std::int32_t { Repeat = 0, Clamp = 1, Mirror = 2 };

// A texture cameras, draws and command buffers draw into. Headless, every format keeps 8-bit RGBA colour (a
// Texture2D, made at Create or on first use) and, with a depth buffer, one float per pixel. Sizes are 1..16384;
// others throw std::invalid_argument. Size and format can change only while the texture is not created.
//
// Temporary textures (GetTemporary) come from the running engine's pool: a released one of the same size, depth,
// format and anti-aliasing is handed out again, and one unused for 15 frames is released for good.
class RenderTexture final : public Object {
public:
    static constexpr std::int32_t kMaxSide = 16384;

    RenderTexture(std::int32_t width, std::int32_t height, std::int32_t depth,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;
    const TypeInfo* Type() const override;

    static std::shared_ptr<RenderTexture> GetTemporary(std::int32_t width, std::int32_t height, std::int32_t depth = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                                       std::int32_t antiAliasing = 1);
    // Returns a temporary texture to the pool; a texture that is not one is left alone with a warning.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Textures of the pool (in use or waiting), for tests and statistics.
    static std::int32_t TemporaryCount();

    // The texture reads (ReadPixels) and draws without a target go to; null is the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(const std::shared_ptr<RenderTexture>& texture);
    // The running engine's screen picture: a texture of the screen's size.
    static std::shared_ptr<RenderTexture> ScreenTarget();
    // Copies the rectangle `source` (pixels from the bottom left) of the active texture (the screen when none) to
    // (destX, destY) of `into`; parts outside either texture are skipped.
    static void ReadPixels(Texture2D& into, const Rect& source, std::int32_t destX, std::int32_t destY);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::int32_t Width() const { return width_; }
    void SetWidth(std::int32_t width);
    std::int32_t Height() const { return height_; }
    void SetHeight(std::int32_t height);
    // Bits of depth: 0, 16, 24 or 32 (other values round to the next of these).
    std::int32_t Depth() const { return depth_; }
    void SetDepth(std::int32_t depth);
    RenderTextureFormat Format() const { return format_; }
    void SetFormat(RenderTextureFormat format);
    std::int32_t AntiAliasing() const { return antiAliasing_; }
    // 1, 2, 4 or 8; others throw std::invalid_argument.
    void SetAntiAliasing(std::int32_t samples);
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter mode) { filter_ = mode; }
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap mode) { wrap_ = mode; }
    bool IsTemporary() const { return temporary_; }
    Vector2 TexelSize() const { return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)}; }

    bool IsCreated() const { return color_ != nullptr; }
    // Allocates the buffers (cleared to transparent black and depth 1); true once created.
    bool Create();
    // Frees the buffers; the texture can be created again.
    void Release();
    // Headless the contents are kept; counted for tests.
    void DiscardContents() { ++discards_; }
    std::int32_t DiscardCount() const { return discards_; }

    // The colour pixels (created on first use).
    Texture2D& ColorBuffer();
    // One value per pixel, 1 the far plane; empty without a depth buffer.
    std::vector<float>& DepthBuffer();
    // Fills colour and, when asked, depth.
    void Clear(bool depth, bool color, const Color& background, float depthValue = 1.0f);

private:
    friend struct TemporaryPool;
    void CheckMutable(const char* what) const;

    std::string name_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t depth_ = 0;
    RenderTextureFormat format_;
    std::int32_t antiAliasing_ = 1;
    TextureFilter filter_ = TextureFilter::Bilinear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    bool temporary_ = false;
    std::int32_t discards_ = 0;
    std::shared_ptr<Texture2D> color_;
    std::vector<float> depthBuffer_;
};

}  // namespace vornel
