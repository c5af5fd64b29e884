/*
 * Registers UiTextFormat with the reflection system as a set of plain data fields.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiTextFormat.h"

namespace vornel::ui {

void ReflectUiTextFormat() {
    using F = UiTextFormat;
    // Fields are bound by data member pointer, so writing one runs no setter and resizes no text
    // field. The new values affect a field's size once the format is passed to
    // UiTextField::SetTextFormat.
    TypeBuilder<F>("UiTextFormat")
        .Constructor<>()
        .Field("font", &F::font)
        .Field("size", &F::size)
        .Field("color", &F::color)
        .Field("outline", &F::outline)
        .Field("outlineColor", &F::outlineColor)
        .Field("bold", &F::bold)
        .Field("italic", &F::italic)
        .Field("underline", &F::underline)
        .Field("letterSpacing", &F::letterSpacing)
        .Field("lineSpacing", &F::lineSpacing)
        .Field("align", &F::align)
        .Field("faceDilate", &F::faceDilate)
        .Field("outlineSoftness", &F::outlineSoftness)
        .Field("underlaySoftness", &F::underlaySoftness);
}

}  // namespace vornel::ui
