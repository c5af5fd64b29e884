/*
 * Turns package descriptions into registered packages and makes UI objects from their items.
 * AddPackage parses, builds the items and appends to a process-wide registry; addresses are then
 * resolved against it, first to a package and then to an item. The creation calls by name or
 * address end in CreateObject with an item and depth 0, which picks the class by item type and
 * lets a component construct itself from its description. CreateChild makes the objects placed
 * inside a component and comes back to CreateObject for nested items, passing the depth along.
 */
#include "platform/uikit/UiPackage.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/EngineLog.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiImage.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackageItem.h"

namespace vornel::ui {
namespace {

// Components nested deeper than this (through other packages, which the parser cannot see) are not made.
constexpr int kMaxDepth = 32;

std::vector<std::shared_ptr<UiPackage>>& Registry() {
    static std::vector<std::shared_ptr<UiPackage>> packages;
    return packages;
}

std::string& BranchSlot() {
    static std::string branch;
    return branch;
}

std::string& LastErrorSlot() {
    static std::string error;
    return error;
}

}  // namespace

// The description must not be null. Its id and name are read through description_, which is
// declared before them and so is set first; the parameter is empty by then. Items are not made
// here because each needs a shared pointer to the finished package.
UiPackage::UiPackage(std::shared_ptr<const PackageDescription> description, ResourceLoader loader)
    : description_(std::move(description)), loader_(std::move(loader)), id_(description_->id),
      name_(description_->name) {}

UiPackage::~UiPackage() = default;

const TypeInfo* UiPackage::Type() const { return TypeRegistry::Instance().Find<UiPackage>(); }

std::shared_ptr<UiPackage> UiPackage::AddPackage(const Bytes& description, const std::string& name,
                                                 ResourceLoader loader) {
    std::shared_ptr<PackageDescription> parsed;
    try {
        parsed = PackageDescription::Parse(description, name);
    } catch (const ContentError& e) {
        LastErrorSlot() = e.what();
        EngineLog::LogError(e.what());
        return nullptr;
    }
    for (const auto& p : Registry()) {
        // A match on either id or name counts. With id "a1" and name "common" registered, a
        // description with id "b2" and name "common" gets the registered package back, and the new
        // description and loader are dropped.
        if (p->Id() != parsed->id && p->Name() != parsed->name) continue;
        EngineLog::LogWarning("UI package \"" + parsed->name + "\" is registered already");
        return p;
    }
    auto package = std::make_shared<UiPackage>(parsed, std::move(loader));
    for (const auto& item : parsed->items) package->items_.push_back(std::make_shared<UiPackageItem>(package, item));
    package->registered_ = true;
    Registry().push_back(package);
    return package;
}

bool UiPackage::RemovePackage(const std::string& idOrName) {
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const auto& p) { return p->Id() == idOrName; });
    if (it == registry.end())
        it = std::find_if(registry.begin(), registry.end(), [&](const auto& p) { return p->Name() == idOrName; });
    if (it == registry.end()) return false;
    // This copy keeps the package alive once erase drops the registry's reference, so the steps
    // after it can still use it.
    auto package = *it;
    registry.erase(it);
    package->registered_ = false;
    package->UnloadAssets();
    return true;
}

void UiPackage::RemoveAllPackages() {
    // The list is moved out first, so the registry is already empty when assets are unloaded and a
    // lookup made meanwhile finds nothing.
    auto packages = std::move(Registry());
    Registry().clear();
    for (auto& p : packages) {
        p->registered_ = false;
        p->UnloadAssets();
    }
}

std::shared_ptr<UiPackage> UiPackage::GetById(const std::string& id) {
    for (const auto& p : Registry())
        if (p->Id() == id) return p;
    return nullptr;
}

std::shared_ptr<UiPackage> UiPackage::GetByName(const std::string& name) {
    for (const auto& p : Registry())
        if (p->Name() == name) return p;
    return nullptr;
}

// Returns a copy, so the caller may add or remove packages while walking it.
std::vector<std::shared_ptr<UiPackage>> UiPackage::GetPackages() { return Registry(); }

const std::string& UiPackage::LastError() { return LastErrorSlot(); }

const std::string& UiPackage::Branch() { return BranchSlot(); }

void UiPackage::SetBranch(const std::string& branch) { BranchSlot() = branch; }

std::string UiPackage::GetItemURL(const std::string& packageName, const std::string& itemName) {
    return "ui://" + packageName + "/" + itemName;
}

std::shared_ptr<UiPackageItem> UiPackage::GetItemByURL(const std::string& url) {
    constexpr std::string_view kScheme = "ui://";
    const auto slash = url.find('/', kScheme.size());
    if (url.rfind(kScheme, 0) != 0 || slash == std::string::npos) {
        EngineLog::LogWarning("\"" + url + "\" is not a UI address (ui://package/item)");
        return nullptr;
    }
    const std::string packagePart = url.substr(kScheme.size(), slash - kScheme.size());
    const std::string itemPart = url.substr(slash + 1);
    // Ids are tried before names here, while CreateObject with a package name tries them the other
    // way round. The order matters when one package's id equals another's name.
    auto package = GetById(packagePart);
    if (!package) package = GetByName(packagePart);
    if (!package) {
        EngineLog::LogWarning("UI address \"" + url + "\": no package \"" + packagePart + "\"");
        return nullptr;
    }
    auto item = package->GetItem(itemPart);
    if (!item) EngineLog::LogWarning("UI address \"" + url + "\": no item \"" + itemPart + "\"");
    return item;
}

std::shared_ptr<Object> UiPackage::GetItemAssetByURL(const std::string& url) {
    auto item = GetItemByURL(url);
    return item ? item->GetAsset() : nullptr;
}

std::shared_ptr<UiObject> UiPackage::CreateObject(const std::string& packageName, const std::string& itemName) {
    auto package = GetByName(packageName);
    if (!package) package = GetById(packageName);
    if (!package) {
        EngineLog::LogWarning("no UI package \"" + packageName + "\" to make \"" + itemName + "\" of");
        return nullptr;
    }
    return package->CreateObject(itemName);
}

std::shared_ptr<UiObject> UiPackage::CreateObjectFromURL(const std::string& url) {
    auto item = GetItemByURL(url);
    return item ? CreateObject(item, 0) : nullptr;
}

std::shared_ptr<UiPackageItem> UiPackage::GetItem(const std::string& nameOrId) const {
    // Two passes, so an item's name beats another item's id even when that other item comes first.
    for (const auto& item : items_)
        if (item->Name() == nameOrId) return item;
    for (const auto& item : items_)
        if (item->Id() == nameOrId) return item;
    return nullptr;
}

std::shared_ptr<UiObject> UiPackage::CreateObject(const std::string& itemName) {
    auto item = GetItem(itemName);
    if (!item) {
        EngineLog::LogWarning("UI package \"" + name_ + "\" has no item \"" + itemName + "\"");
        return nullptr;
    }
    return CreateObject(item, 0);
}

LoadedResource UiPackage::LoadResource(const std::string& name, const std::string& extension,
                                       const std::string& type) const {
    if (!loader_) return {};
    return loader_(name, extension, type);
}

void UiPackage::UnloadAssets() {
    for (const auto& item : items_) item->Unload();
}

namespace {

void SetUp(UiObject& object, const std::shared_ptr<UiPackageItem>& item) {
    object.SetSize(static_cast<float>(item->Width()), static_cast<float>(item->Height()));
}

}  // namespace

std::shared_ptr<UiObject> UiPackage::CreateObject(const std::shared_ptr<UiPackageItem>& item, int depth) {
    if (!item) return nullptr;
    // Depths 0 to 32 pass and 33 is refused. Neither this method nor CreateChild raises the
    // number; both hand it on as received.
    if (depth > kMaxDepth) {
        EngineLog::LogWarning("UI components nest deeper than " + std::to_string(kMaxDepth) + " at " + item->Url());
        return nullptr;
    }
    switch (item->ItemType()) {
        case PackageItemType::Component: {
            auto component = UiObjectFactory::NewComponent(*item);
            // Name, item and size are set before ConstructFromDescription runs, so they are in
            // place while the content is built. A Component item must have component data, as the
            // pointer is dereferenced.
            component->SetName(item->Name());
            component->SetPackageItem(item);
            SetUp(*component, item);
            component->ConstructFromDescription(*item->ComponentData(), depth);
            return component;
        }
        case PackageItemType::Image: {
            auto image = std::make_shared<UiImage>(item->Name());
            image->SetPackageItem(item);
            SetUp(*image, item);
            image->SetTexture(item->GetTexture());
            return image;
        }
        case PackageItemType::MovieClip: {
            auto clip = std::make_shared<UiMovieClip>(item->Name());
            clip->SetPackageItem(item);
            SetUp(*clip, item);
            clip->SetFrameCount(item->FrameCount());
            clip->SetInterval(item->Interval());
            // A clip item without a file is allowed: it keeps its frame count and interval and
            // gets no texture from here.
            if (!item->File().empty()) clip->SetTexture(item->GetTexture());
            return clip;
        }
        case PackageItemType::Sound: break;
    }
    EngineLog::LogWarning("UI item " + item->Url() + " is a sound: no object can be made of it");
    return nullptr;
}

std::shared_ptr<UiObject> UiPackage::CreateChild(const ChildDescription& child, int depth) {
    std::shared_ptr<UiPackageItem> item;
    if (!child.item.empty()) {
        // A full address can point into another package; anything else is a name or id in this
        // one. If it resolves to nothing, a Component child is given up while other kinds go on
        // without an item.
        item = child.item.rfind("ui://", 0) == 0 ? GetItemByURL(child.item) : GetItem(child.item);
        if (!item) {
            EngineLog::LogWarning("UI package \"" + name_ + "\": child \"" + child.name + "\" names no item \"" +
                                  child.item + "\"");
            if (child.kind == UiObjectKind::Component) return nullptr;
        }
    }
    std::shared_ptr<UiObject> object;
    switch (child.kind) {
        case UiObjectKind::Component:
            if (item->ItemType() != PackageItemType::Component) {
                EngineLog::LogWarning("UI package \"" + name_ + "\": child \"" + child.name + "\": " + item->Url() +
                                      " is not a component");
                return nullptr;
            }
            object = CreateObject(item, depth);
            break;
        case UiObjectKind::Label:
        case UiObjectKind::Button:
        case UiObjectKind::ProgressBar: {
            // The child's kind picks the class here, not the item. The cast holds because
            // NewObject gives UiLabel, UiButton or UiProgressBar for these kinds, each a
            // UiComponent. An item of component type then supplies size and content.
            auto component = std::static_pointer_cast<UiComponent>(UiObjectFactory::NewObject(child.kind));
            if (item && item->ItemType() == PackageItemType::Component) {
                // This branch builds without CreateObject, so it applies the depth limit itself.
                if (depth > kMaxDepth) return nullptr;
                component->SetPackageItem(item);
                SetUp(*component, item);
                component->ConstructFromDescription(*item->ComponentData(), depth);
            }
            object = component;
            break;
        }
        case UiObjectKind::Image:
        case UiObjectKind::MovieClip:
            // An image or movie clip item decides the class through CreateObject, so an Image
            // child naming a movie clip item becomes a UiMovieClip. Otherwise a bare object of the
            // child's kind is made.
            if (item && item->ItemType() != PackageItemType::Component && item->ItemType() != PackageItemType::Sound) {
                object = CreateObject(item, depth);
            } else {
                object = UiObjectFactory::NewObject(child.kind);
            }
            break;
        default: object = UiObjectFactory::NewObject(child.kind); break;
    }
    if (!object) return nullptr;
    // Done last, so that the child's own name replaces the item name set by CreateObject and its
    // properties are applied over what the item set up.
    object->SetName(child.name);
    object->ApplyProperties(child.props);
    return object;
}

}  // namespace vornel::ui
