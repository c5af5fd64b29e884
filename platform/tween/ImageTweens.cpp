/*
 * Builds tweens whose getter and setter lambdas read and write the image's colour directly.
 */
#include "platform/tween/ImageTweens.h"

#include "platform/engine/Image.h"

namespace vornel::tween {

std::shared_ptr<FloatTween> ImageTweens::FadeTo(const Ptr& image, float alpha, float duration) {
    // Null for a missing image; the pointer is only captured here and is dereferenced when a
    // lambda runs.
    Image* i = image.get();
    return FloatTween::Bound(
        image, [i] { return i->color.a; }, [i](float a) { i->color.a = a; }, alpha, duration);
}

std::shared_ptr<ColorTween> ImageTweens::ColorTo(const Ptr& image, const Color& end, float duration) {
    Image* i = image.get();
    return ColorTween::Bound(
        image, [i] { return i->color; }, [i](Color c) { i->color = c; }, end, duration);
}

}  // namespace vornel::tween
