#pragma once

#include <memory>

#include "platform/core/Color.h"
#include "platform/tween/ValueTween.h"

namespace vornel {
class Image;
}

namespace vornel::tween {

// Tweens of an image element's colour, bound to the image (they die silently with it). Lua calls them as
// methods of images: `image:FadeTo(1, 2):WhenCompleted(f)`. A missing or destroyed image gives a tween that is
// already inactive. Durations are seconds, or speeds once the tween is speed-based.
class ImageTweens {
public:
    using Ptr = std::shared_ptr<Image>;

    // The colour's alpha alone; red, green and blue stay as they are.
    static std::shared_ptr<FloatTween> FadeTo(const Ptr& image, float alpha, float duration);
    // The whole colour, alpha included.
    static std::shared_ptr<ColorTween> ColorTo(const Ptr& image, const Color& end, float duration);
};

}  // namespace vornel::tween
