/*
 * Describes the image class for reflection; writing url looks the texture up again, while writing
 * texture or color just stores the value.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

void ReflectUiImage() {
    using I = UiImage;
    TypeBuilder<I>("UiImage")
        .Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("url", &I::Url, &I::SetUrl)
        .Property("texture", &I::Texture, &I::SetTexture)
        .Property("color", &I::GetColor, &I::SetColor);
}

}  // namespace vornel::ui
