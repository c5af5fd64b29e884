/*
 * Implements a drawing target whose pixels are kept in ordinary memory, together with the pool
 * that recycles temporary targets. Buffers are made on demand: Create does nothing once the colour
 * texture exists, and the buffer accessors and Clear call it first. The pool entries, the active
 * target and the screen target share one TemporaryPool record reached through Pool(). Idle entries
 * are dropped only when GetTemporary runs, as it is the one caller of Expire.
 */
#include "platform/engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Type.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/EngineLocal.h"

namespace vornel {

namespace {

// Frames a released entry waits before it is dropped. Released in frame 100, it survives a
// GetTemporary call in frame 114 and is removed by one in frame 115 or later.
constexpr std::int32_t kIdleFrames = 15;

void CheckSide(std::int32_t side, const char* what) {
    if (side < 1 || side > RenderTexture::kMaxSide)
        throw std::invalid_argument(std::string("render texture ") + what + " must be 1.." +
                                    std::to_string(RenderTexture::kMaxSide) + ", not " + std::to_string(side));
}

// Rounds up to a stored depth: 16 stays 16, 17 becomes 24, anything above 24 becomes 32, and zero
// or less means no depth buffer.
std::int32_t DepthBits(std::int32_t depth) {
    if (depth <= 0) return 0;
    if (depth <= 16) return 16;
    if (depth <= 24) return 24;
    return 32;
}

}  // namespace

struct TemporaryPool {
    struct Entry {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
        std::int32_t releasedFrame = 0;
    };
    std::vector<Entry> entries;
    std::shared_ptr<RenderTexture> active;
    std::shared_ptr<RenderTexture> screen;

    // The buffers are released before the entry is erased because a caller may still hold the
    // shared pointer. Such a holder is left with a texture that is not created, not with a
    // dangling one.
    void Expire(std::int32_t frame) {
        std::erase_if(entries, [frame](Entry& e) {
            if (e.inUse || frame - e.releasedFrame < kIdleFrames) return false;
            e.texture->Release();
            return true;
        });
    }
};

namespace {

TemporaryPool& Pool() {
    static auto* local = new EngineLocal<TemporaryPool>;
    return local->Get();
}

}  // namespace

RenderTexture::RenderTexture(std::int32_t width, std::int32_t height, std::int32_t depth, RenderTextureFormat format)
    : width_(width), height_(height), depth_(DepthBits(depth)), format_(format) {
    CheckSide(width, "width");
    CheckSide(height, "height");
}

RenderTexture::~RenderTexture() = default;

const TypeInfo* RenderTexture::Type() const { return TypeRegistry::Instance().Find<RenderTexture>(); }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(std::int32_t width, std::int32_t height, std::int32_t depth,
                                                           RenderTextureFormat format, std::int32_t antiAliasing) {
    auto& pool = Pool();
    const std::int32_t frame = vornel::Time::FrameCount();
    // Expiring before the search means an entry that has idled too long is not handed out again,
    // even when it would match.
    pool.Expire(frame);
    // Pooled textures store the rounded depth, so the request is rounded before comparing; a
    // request for 20 would otherwise never match an entry holding 24.
    const std::int32_t bits = DepthBits(depth);
    for (auto& e : pool.entries) {
        const auto& t = *e.texture;
        if (e.inUse || t.width_ != width || t.height_ != height || t.depth_ != bits || t.format_ != format ||
            t.antiAliasing_ != antiAliasing)
            continue;
        // Nothing is reset on reuse: the filter, the wrap mode, the name and the old pixels stay
        // as the last user left them.
        e.inUse = true;
        return e.texture;
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->SetAntiAliasing(antiAliasing);
    texture->temporary_ = true;
    // Set before Create, which copies the name to the colour texture. The number is the pool's
    // size at this moment, so it can repeat once entries have expired.
    texture->name_ = "TempBuffer " + std::to_string(pool.entries.size());
    texture->Create();
    pool.entries.push_back({texture, true, frame});
    return texture;
}

// Only marks the entry as free; the buffers stay allocated for the next matching request.
// Releasing the same texture twice restarts its idle count, and one that has already expired from
// the pool gets the warning.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    auto& pool = Pool();
    for (auto& e : pool.entries) {
        if (e.texture != texture) continue;
        e.inUse = false;
        e.releasedFrame = vornel::Time::FrameCount();
        // The pool may now hand the texture to another user, so it must not stay the target of
        // reads; ReadPixels then falls back to the screen.
        if (pool.active == texture) pool.active = nullptr;
        return;
    }
    EngineLog::LogWarning("ReleaseTemporary: \"" + texture->Name() + "\" is not a temporary render texture");
}

std::int32_t RenderTexture::TemporaryCount() { return static_cast<std::int32_t>(Pool().entries.size()); }

std::shared_ptr<RenderTexture> RenderTexture::Active() {
    auto& active = Pool().active;
    if (IsNull(active)) active = nullptr;
    return active;
}

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& texture) { Pool().active = texture; }

// A changed screen size replaces the texture, since a created one cannot be resized, so a pointer
// kept from an earlier call may show the old picture. The clamp turns a screen width of 0 into 1,
// which keeps the constructor from throwing.
std::shared_ptr<RenderTexture> RenderTexture::ScreenTarget() {
    auto& screen = Pool().screen;
    const std::int32_t w = std::clamp(Screen::Width(), 1, kMaxSide);
    const std::int32_t h = std::clamp(Screen::Height(), 1, kMaxSide);
    if (!screen || screen->width_ != w || screen->height_ != h) {
        screen = std::make_shared<RenderTexture>(w, h, 24);
        screen->name_ = "Screen";
        screen->Create();
    }
    return screen;
}

void RenderTexture::ReadPixels(Texture2D& into, const Rect& source, std::int32_t destX, std::int32_t destY) {
    auto from = Active();
    if (!from) from = ScreenTarget();
    into.CopyPixels(from->ColorBuffer(), source, destX, destY);
}

// The size and depth fields must keep describing the buffers that Create sized from them, so a
// caller has to Release before changing them.
void RenderTexture::CheckMutable(const char* what) const {
    if (IsCreated())
        throw std::invalid_argument(std::string("cannot change the ") + what + " of a created render texture");
}

void RenderTexture::SetWidth(std::int32_t width) {
    CheckSide(width, "width");
    CheckMutable("size");
    width_ = width;
}

void RenderTexture::SetHeight(std::int32_t height) {
    CheckSide(height, "height");
    CheckMutable("size");
    height_ = height;
}

void RenderTexture::SetDepth(std::int32_t depth) {
    CheckMutable("depth");
    depth_ = DepthBits(depth);
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
    CheckMutable("format");
    format_ = format;
}

// Allowed on a created texture, unlike the size setters, because the buffers do not depend on the
// sample count.
void RenderTexture::SetAntiAliasing(std::int32_t samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw std::invalid_argument("anti-aliasing must be 1, 2, 4 or 8 samples, not " + std::to_string(samples));
    antiAliasing_ = samples;
}

bool RenderTexture::Create() {
    if (color_) return true;
    color_ = std::make_shared<Texture2D>(width_, height_);
    color_->SetName(name_);
    color_->PixelData();
    // One float per pixel: 4 by 2 with 24 depth bits gives eight values of 1. With depth 0 the
    // vector stays empty, and a later depth clear has nothing to fill.
    depthBuffer_.assign(depth_ > 0 ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) : 0, 1.0f);
    return true;
}

void RenderTexture::Release() {
    color_.reset();
    depthBuffer_.clear();
    // clear() alone keeps the capacity, so the vector is also asked to give its memory back. The
    // size, format and name fields stay, which lets Create rebuild the buffers.
    depthBuffer_.shrink_to_fit();
}

// The reference is good only until Release drops the texture, which Expire also does to idle pool
// entries.
Texture2D& RenderTexture::ColorBuffer() {
    Create();
    return *color_;
}

std::vector<float>& RenderTexture::DepthBuffer() {
    Create();
    return depthBuffer_;
}

void RenderTexture::Clear(bool depth, bool color, const Color& background, float depthValue) {
    Create();
    if (color) color_->Fill(Color32::FromColor(background));
    if (depth) std::fill(depthBuffer_.begin(), depthBuffer_.end(), depthValue);
}

}  // namespace vornel
