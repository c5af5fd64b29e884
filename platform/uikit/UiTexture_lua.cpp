/*
 * Registers UiTexture with the reflection system: both constructors, and three properties without
 * setters, so texture and size are chosen when the object is made.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

void ReflectUiTexture() {
    using T = UiTexture;
    TypeBuilder<T>("UiTexture")
        .Constructor<std::shared_ptr<Texture2D>>()
        .Constructor<std::shared_ptr<Texture2D>, std::int32_t, std::int32_t>()
        .Property("nativeTexture", &T::NativeTexture)
        .Property("width", &T::Width)
        .Property("height", &T::Height);
}

}  // namespace vornel::ui
