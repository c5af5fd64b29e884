/*
 * Registers the progress bar for scripts on top of UiComponent, makeable with or without a name.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/UiProgressBar.h"

namespace vornel::ui {

void ReflectUiProgressBar() {
    using P = UiProgressBar;
    // Value, max, min and titleType go through the setters, so a script's write refreshes the
    // children at once; percent and title are derived and read-only.
    TypeBuilder<P>("UiProgressBar")
        .Base<UiComponent>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("value", &P::Value, &P::SetValue)
        .Property("max", &P::Max, &P::SetMax)
        .Property("min", &P::Min, &P::SetMin)
        .Property("titleType", &P::TitleType, &P::SetTitleType)
        .Property("percent", &P::Percent)
        .Property("title", &P::Title)
        .Method("TweenValue", &P::TweenValue);
}

}  // namespace vornel::ui
