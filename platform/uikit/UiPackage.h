#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"
#include "platform/uikit/UiEnums.h"

namespace vornel::ui {

class UiComponent;
class UiObject;
class UiPackageItem;
struct ChildDescription;
struct PackageDescription;

// What a package's resource loader answers: the asset (none when it has none) and what the toolkit may do with it.
struct LoadedResource {
    std::shared_ptr<Object> asset;
    DestroyMethod destroyMethod = DestroyMethod::None;
};

// A registered UI package: a description (the package description format of docs/formats.md) and a resource loader
// that supplies the images and sounds it names. Registered packages are process-wide, by id and by name.
//
// Addresses: "ui://<package>/<item>", each part a name or an id. An address that names no package or item gives
// none and a warning naming the address.
//
// Language branch: a process-wide branch name (empty: none). Values in a description may have variants per branch
// (`text@English="Loading"`, `file@English=bg_en.png`): while the branch is set, a key's variant for that branch
// wins over its plain value, for objects made and assets asked for from then on.
class UiPackage : public Object {
public:
    // Asked for a resource by file name without extension ("loading_image_01"), extension (".png") and the engine
    // type expected ("Texture2D", "AudioClip").
    using ResourceLoader =
        std::function<LoadedResource(const std::string& name, const std::string& extension, const std::string& type)>;

    UiPackage(std::shared_ptr<const PackageDescription> description, ResourceLoader loader);
    ~UiPackage() override;
    const TypeInfo* Type() const override;

    // Parses and registers a description; `name` is the package's name (the description must name the same
    // package; empty: the description's name). A description that does not parse registers nothing: the error
    // ("loading_1000: line 12: unknown kind \"buton\"") goes to the engine log and LastError, and the result is
    // none. A package of that id or name registered already is returned as it is (with a warning).
    static std::shared_ptr<UiPackage> AddPackage(const Bytes& description, const std::string& name,
                                                 ResourceLoader loader);
    // Unregisters by id (or by name); its assets are forgotten. False when no package has it.
    static bool RemovePackage(const std::string& idOrName);
    static void RemoveAllPackages();
    static std::shared_ptr<UiPackage> GetById(const std::string& id);
    static std::shared_ptr<UiPackage> GetByName(const std::string& name);
    static std::vector<std::shared_ptr<UiPackage>> GetPackages();
    // The message of the last description that did not parse.
    static const std::string& LastError();

    static const std::string& Branch();
    static void SetBranch(const std::string& branch);

    static std::shared_ptr<UiPackageItem> GetItemByURL(const std::string& url);
    // The item's loaded engine asset (a Texture2D, an AudioClip); none when there is none.
    static std::shared_ptr<Object> GetItemAssetByURL(const std::string& url);
    // A new object of a component item (as its class: component, label, button, progress bar) or of an image or
    // movie clip item; none with a warning when there is no such package or item.
    static std::shared_ptr<UiObject> CreateObject(const std::string& packageName, const std::string& itemName);
    static std::shared_ptr<UiObject> CreateObjectFromURL(const std::string& url);
    // "ui://<package>/<item>" for names.
    static std::string GetItemURL(const std::string& packageName, const std::string& itemName);

    const std::string& Id() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::vector<std::shared_ptr<UiPackageItem>>& Items() const { return items_; }
    // By name or by id; none when there is none.
    std::shared_ptr<UiPackageItem> GetItem(const std::string& nameOrId) const;
    std::shared_ptr<UiObject> CreateObject(const std::string& itemName);
    // Whether the package is registered (RemovePackage ends that).
    bool IsRegistered() const { return registered_; }

    // Asks the loader; an empty answer without a loader.
    LoadedResource LoadResource(const std::string& name, const std::string& extension, const std::string& type) const;
    // Forgets every loaded asset.
    void UnloadAssets();

    // Makes an object of an item (depth counts nested components, to stop cycles between packages).
    static std::shared_ptr<UiObject> CreateObject(const std::shared_ptr<UiPackageItem>& item, int depth);
    // Makes the object a component's child description places.
    std::shared_ptr<UiObject> CreateChild(const ChildDescription& child, int depth);

private:
    std::shared_ptr<const PackageDescription> description_;
    ResourceLoader loader_;
    std::string id_;
    std::string name_;
    std::vector<std::shared_ptr<UiPackageItem>> items_;
    bool registered_ = false;
};

}  // namespace vornel::ui
