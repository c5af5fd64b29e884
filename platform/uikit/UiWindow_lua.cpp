/*
 * Registers UiWindow with the type registry's builder: two constructors, three properties and
 * three methods, with UiComponent as the base. isShowing has no setter, so it is read-only through
 * reflection.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiWindow.h"

namespace vornel::ui {

void ReflectUiWindow() {
    using W = UiWindow;
    TypeBuilder<W>("UiWindow")
        .Base<UiComponent>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("contentPane", &W::ContentPane, &W::SetContentPane)
        .Property("isShowing", &W::IsShowing)
        .Property("modal", &W::Modal, &W::SetModal)
        .Method("Show", &W::Show)
        .Method("Hide", &W::Hide)
        .Method("BringToFront", &W::BringToFront);
}

}  // namespace vornel::ui
