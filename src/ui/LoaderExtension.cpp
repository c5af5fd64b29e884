/*
 * Replaces the toolkit's loader with one that can show a texture made at run time.
 */
#include "src/ui/LoaderExtension.h"

#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::game {

void LoaderExtension::Install() {
    ui::UiObjectFactory::SetLoaderCreator([] { return std::make_shared<LoaderExtension>(); });
}

void LoaderExtension::LoadExternal() {
    // A match at position 0 only: "tex_photo" takes the texture path, "ui/tex" does not.
    if (Url().rfind("tex", 0) != 0) {
        ui::UiLoader::LoadExternal();
        return;
    }
    // Without a texture the load fails; it does not fall back to the toolkit.
    if (IsNull(texture2D)) {
        OnExternalLoadFailed();
        return;
    }
    OnExternalLoadSuccess(std::make_shared<ui::UiTexture>(texture2D));
}

}  // namespace vornel::game
