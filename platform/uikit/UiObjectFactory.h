#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

class UiComponent;
class UiLoader;
class UiObject;
class UiPackageItem;

// Makes the objects packages place. A game replaces the loader kind (SetLoaderCreator) or the class of a component
// item (SetPackageItemExtension) here; both are process-wide.
class UiObjectFactory {
public:
    using LoaderCreator = std::function<std::shared_ptr<UiLoader>()>;
    using ComponentCreator = std::function<std::shared_ptr<UiComponent>()>;

    // None (or a creator that answers none) gives the toolkit's UiLoader.
    static void SetLoaderCreator(LoaderCreator creator);
    static std::shared_ptr<UiLoader> NewLoader();
    // The class made for the component item at `url` ("ui://package/item"); none removes it.
    static void SetPackageItemExtension(const std::string& url, ComponentCreator creator);
    static std::shared_ptr<UiObject> NewObject(UiObjectKind kind);
    // A component for a package component item: its registered extension, else the class its description names.
    static std::shared_ptr<UiComponent> NewComponent(const UiPackageItem& item);
    // Drops the loader creator and every extension.
    static void Clear();
};

}  // namespace vornel::ui
