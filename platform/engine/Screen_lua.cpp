/*
 * Registers the Resolution value type and the static Screen class for reflection. Of the
 * properties, only dpi and safeArea have setters; the size is changed through the two Set
 * functions.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Screen.h"

namespace vornel {

void ReflectScreen() {
    TypeBuilder<Resolution>("Resolution")
        .Constructor<>()
        .Field("width", &Resolution::width)
        .Field("height", &Resolution::height)
        .Field("fullScreen", &Resolution::fullScreen);
    auto b = reflection::StaticClass<Screen>("Screen");
    b.StaticProperty("width", &Screen::Width)
        .StaticProperty("height", &Screen::Height)
        .StaticProperty("fullScreen", &Screen::FullScreen)
        .StaticProperty("dpi", &Screen::Dpi, &Screen::SetDpi)
        .StaticProperty("safeArea", &Screen::SafeArea, &Screen::SetSafeArea)
        .StaticProperty("lastResolutionRequest", &Screen::LastResolutionRequest)
        .Static("SetFullScreenResolution", &Screen::SetFullScreenResolution);
    // The lambda picks the two-argument overload, since the bare name is ambiguous. This call is
    // not recorded as a request, unlike SetFullScreenResolution.
    reflection::Static<void, int, int>(b.Info(), "SetResolution", [](int w, int h) { Screen::SetResolution(w, h); });
}

}  // namespace vornel
