/*
 * Chooses the class for each toolkit object and makes it. Two function-local statics hold what a
 * game has overridden: one loader creator and a map from item address to component creator.
 * NewObject works from a kind alone and consults just the loader creator, while NewComponent
 * starts from a package item and tries the map before the class in the item's description. An
 * override counts for objects made after it is set.
 */
#include "platform/uikit/UiObjectFactory.h"

#include <map>

#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiGraph.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiList.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"

namespace vornel::ui {
namespace {

UiObjectFactory::LoaderCreator& LoaderSlot() {
    static UiObjectFactory::LoaderCreator creator;
    return creator;
}

std::map<std::string, UiObjectFactory::ComponentCreator>& Extensions() {
    static std::map<std::string, UiObjectFactory::ComponentCreator> extensions;
    return extensions;
}

}  // namespace

void UiObjectFactory::SetLoaderCreator(LoaderCreator creator) { LoaderSlot() = std::move(creator); }

std::shared_ptr<UiLoader> UiObjectFactory::NewLoader() {
    if (auto& creator = LoaderSlot())
        if (auto loader = creator()) return loader;
    return std::make_shared<UiLoader>();
}

// The address is stored as given and later compared as text, with no check that such an item
// exists.
void UiObjectFactory::SetPackageItemExtension(const std::string& url, ComponentCreator creator) {
    if (creator) {
        Extensions()[url] = std::move(creator);
    } else {
        Extensions().erase(url);
    }
}

std::shared_ptr<UiObject> UiObjectFactory::NewObject(UiObjectKind kind) {
    switch (kind) {
        case UiObjectKind::Component: return std::make_shared<UiComponent>();
        case UiObjectKind::Label: return std::make_shared<UiLabel>();
        case UiObjectKind::Button: return std::make_shared<UiButton>();
        case UiObjectKind::ProgressBar: return std::make_shared<UiProgressBar>();
        case UiObjectKind::Text: return std::make_shared<UiTextField>();
        case UiObjectKind::Image: return std::make_shared<UiImage>();
        case UiObjectKind::MovieClip: return std::make_shared<UiMovieClip>();
        // Goes through NewLoader so that a replaced loader class also applies to loaders made by
        // kind.
        case UiObjectKind::Loader: return NewLoader();
        case UiObjectKind::Graph: return std::make_shared<UiGraph>();
        case UiObjectKind::List: return std::make_shared<UiList>();
    }
    return std::make_shared<UiObject>();
}

std::shared_ptr<UiComponent> UiObjectFactory::NewComponent(const UiPackageItem& item) {
    auto owner = item.Owner();
    for (const std::string& url : {item.Url(), UiPackage::GetItemURL(owner ? owner->Id() : "", item.Id())}) {
        auto it = Extensions().find(url);
        if (it == Extensions().end()) continue;
        // A creator that answers null does not end the search: the next address is tried, then the
        // switch below.
        if (auto component = it->second()) return component;
    }
    switch (item.Extension()) {
        case ComponentExtension::Label: return std::make_shared<UiLabel>();
        case ComponentExtension::Button: return std::make_shared<UiButton>();
        case ComponentExtension::ProgressBar: return std::make_shared<UiProgressBar>();
        case ComponentExtension::None: break;
    }
    return std::make_shared<UiComponent>();
}

void UiObjectFactory::Clear() {
    LoaderSlot() = nullptr;
    Extensions().clear();
}

}  // namespace vornel::ui
