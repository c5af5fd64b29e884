/*
 * Describes the label class for reflection. Icon and text are not listed here because they
 * override virtuals of the base classes, and GetTextField gives access to the field behind the
 * title.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiLabel.h"
#include "platform/uikit/UiTextField.h"

namespace vornel::ui {

void ReflectUiLabel() {
    using L = UiLabel;
    TypeBuilder<L>("UiLabel")
        .Base<UiComponent>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("title", &L::Title, &L::SetTitle)
        .Property("titleColor", &L::TitleColor, &L::SetTitleColor)
        .Property("titleFontSize", &L::TitleFontSize, &L::SetTitleFontSize)
        .Method("GetTextField", &L::GetTextField);
}

}  // namespace vornel::ui
