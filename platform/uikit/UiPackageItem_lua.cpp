/*
 * Registers the package item type for scripts: its properties are given getters alone, so scripts
 * can read an item but not alter it.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiTexture.h"

namespace vornel::ui {

void ReflectUiPackageItem() {
    using I = UiPackageItem;
    // GetAsset and GetTexture load on first use, whereas isLoaded tells the state without loading.
    // Unload is not registered.
    TypeBuilder<I>("UiPackageItem")
        .Property("owner", &I::Owner)
        .Property("type", &I::ItemType)
        .Property("id", &I::Id)
        .Property("name", &I::Name)
        .Property("width", &I::Width)
        .Property("height", &I::Height)
        .Property("file", &I::File)
        .Property("url", &I::Url)
        .Property("frameCount", &I::FrameCount)
        .Property("interval", &I::Interval)
        .Property("extension", &I::Extension)
        .Property("isLoaded", &I::IsLoaded)
        .Method("GetAsset", &I::GetAsset)
        .Method("GetTexture", &I::GetTexture);
}

}  // namespace vornel::ui
