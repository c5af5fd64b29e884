/*
 * Describes UiLoader to the type layer as a kind of UiObject: how it is constructed, which values
 * can be read or written, and the calls that reload it or report an external load.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

void ReflectUiLoader() {
    using L = UiLoader;
    // component, loadFailed and contentRect get no setter because a load or the layout decides
    // them; content is changed through url or texture.
    TypeBuilder<L>("UiLoader")
        .Base<UiObject>()
        .Constructor<>()
        .Constructor<std::string>()
        .Property("url", &L::Url, &L::SetUrl)
        .Property("texture", &L::Texture, &L::SetTexture)
        .Property("component", &L::Component)
        .Property("loadFailed", &L::LoadFailed)
        .Property("fill", &L::Fill, &L::SetFill)
        .Property("align", &L::Align, &L::SetAlign)
        .Property("verticalAlign", &L::VerticalAlign, &L::SetVerticalAlign)
        .Property("autoSize", &L::AutoSize, &L::SetAutoSize)
        .Property("color", &L::GetColor, &L::SetColor)
        .Property("contentRect", &L::ContentRect)
        .Method("Reload", &L::Reload)
        .Method("OnExternalLoadSuccess", &L::OnExternalLoadSuccess)
        .Method("OnExternalLoadFailed", &L::OnExternalLoadFailed);
}

}  // namespace vornel::ui
