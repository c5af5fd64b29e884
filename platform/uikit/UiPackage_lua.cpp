/*
 * Registers the package type for scripts. Functions with a single usable signature are bound by
 * member pointer; AddPackage and CreateObject have several forms, so each form is added to the
 * same TypeInfo through a lambda that picks the overload.
 */
#include <functional>

#include "platform/engine/ReflectionHelpers.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"

namespace vornel::ui {

void ReflectUiPackage() {
    using P = UiPackage;
    using Ptr = std::shared_ptr<P>;
    // A script's loader answers the asset (or nil); the toolkit never destroys what it gives.
    using LuaLoader = std::function<std::shared_ptr<Object>(std::string, std::string, std::string)>;
    // The builder is kept in a variable because the overloads below are added to its TypeInfo.
    auto b = TypeBuilder<P>("UiPackage");
    b.Property("id", &P::Id)
        .Property("name", &P::Name)
        .Property("items", &P::Items)
        .Property("isRegistered", &P::IsRegistered)
        .Method("GetItem", &P::GetItem)
        .Static("RemovePackage", &P::RemovePackage)
        .Static("RemoveAllPackages", &P::RemoveAllPackages)
        .Static("GetById", &P::GetById)
        .Static("GetByName", &P::GetByName)
        .Static("GetPackages", &P::GetPackages)
        .Static("GetItemByURL", &P::GetItemByURL)
        .Static("GetItemAssetByURL", &P::GetItemAssetByURL)
        .Static("CreateObjectFromURL", &P::CreateObjectFromURL)
        .Static("GetItemURL", &P::GetItemURL)
        .StaticProperty("branch", &P::Branch, &P::SetBranch)
        .StaticProperty("lastError", &P::LastError);
    TypeInfo& info = b.Info();
    // The form without a loader passes nullptr as the resource loader.
    reflection::Static<Ptr, Bytes, std::string>(
        info, "AddPackage", [](const Bytes& d, const std::string& n) { return P::AddPackage(d, n, nullptr); });
    reflection::Static<Ptr, Bytes, std::string, LuaLoader>(
        info, "AddPackage", [](const Bytes& d, const std::string& n, const LuaLoader& loader) {
            P::ResourceLoader wrapped;
            // An empty script function leaves `wrapped` empty as well; wrapping it would make the
            // package call a function that is not there.
            if (loader)
                wrapped = [loader](const std::string& name, const std::string& ext, const std::string& type) {
                    // The loader is captured by value, since assets are asked for on first use,
                    // long after this call has returned.
                    return LoadedResource{loader(name, ext, type), DestroyMethod::None};
                };
            return P::AddPackage(d, n, wrapped);
        });
    reflection::Static<std::shared_ptr<UiObject>, std::string, std::string>(
        info, "CreateObject", [](const std::string& p, const std::string& i) { return P::CreateObject(p, i); });
    // Shares its name with the static form above: this one takes an item of the package it is
    // called on, the static one names the package too.
    reflection::Method<P, std::shared_ptr<UiObject>, std::string>(
        info, "CreateObject", [](P& p, const std::string& item) { return p.CreateObject(item); });
}

}  // namespace vornel::ui
