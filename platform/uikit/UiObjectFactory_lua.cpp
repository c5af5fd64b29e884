/*
 * Exposes UiObjectFactory to scripts as a class of static functions; NewComponent is left out. The
 * two setters go through lambdas that take the creator by const reference and pass a copy on,
 * since the C++ setters take it by value.
 */
#include <functional>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiObjectFactory.h"

namespace vornel::ui {

void ReflectUiObjectFactory() {
    using F = UiObjectFactory;
    auto b = reflection::StaticClass<F>("UiObjectFactory");
    b.Static("NewLoader", &F::NewLoader).Static("NewObject", &F::NewObject).Static("Clear", &F::Clear);
    reflection::Static<void, F::LoaderCreator>(b.Info(), "SetLoaderCreator",
                                               [](const F::LoaderCreator& c) { F::SetLoaderCreator(c); });
    reflection::Static<void, std::string, F::ComponentCreator>(
        b.Info(), "SetPackageItemExtension",
        [](const std::string& url, const F::ComponentCreator& c) { F::SetPackageItemExtension(url, c); });
}

}  // namespace vornel::ui
