/*
 * Registers the image tween functions with the reflection data under a static class, through
 * lambdas that receive typed arguments and forward them.
 */
#include <memory>

#include "platform/engine/Image.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/tween/ImageTweens.h"

namespace vornel::tween {

void ReflectImageTweens() {
    using Ptr = std::shared_ptr<Image>;
    using TweenPtr = std::shared_ptr<Tween>;
    auto b = reflection::StaticClass<ImageTweens>("ImageTweens");
    TypeInfo& info = b.Info();
    info.AddMethod("FadeTo", true,
                   detail::MakeOverload<TweenPtr, Ptr, float, float>([](void*, Ptr& image, float& alpha, float& d) {
                       // FadeTo gives a FloatTween and ColorTo a ColorTween; converting to the
                       // base pointer matches the result type declared in MakeOverload, so both
                       // share one signature style.
                       return TweenPtr(ImageTweens::FadeTo(image, alpha, d));
                   }),
                   true);
    info.AddMethod("ColorTo", true,
                   detail::MakeOverload<TweenPtr, Ptr, Color, float>([](void*, Ptr& image, Color& end, float& d) {
                       return TweenPtr(ImageTweens::ColorTo(image, end, d));
                   }),
                   true);
}

}  // namespace vornel::tween
