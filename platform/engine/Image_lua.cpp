/*
 * Describes Image to the reflection registry with its base and fields; Type later finds that
 * description by C++ type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Image.h"

namespace vornel {

const TypeInfo* Image::Type() const { return TypeRegistry::Instance().Find<Image>(); }

void ReflectImage() {
    TypeBuilder<Image>("Image")
        .Base<Component>()
        .Constructor<>()
        .Field("color", &Image::color)
        .Field("texture", &Image::texture);
}

}  // namespace vornel
