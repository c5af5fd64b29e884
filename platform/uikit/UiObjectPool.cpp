/*
 * Keeps returned objects in one list per item, keyed by the item's Url, so GetObject finds the
 * same list whether the caller's address uses names or ids. An object leaves its list when handed
 * out and must come back through ReturnObject to be reused.
 */
#include "platform/uikit/UiObjectPool.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/uikit/UiObject.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiPackageItem.h"

namespace vornel::ui {

UiObjectPool::~UiObjectPool() { Clear(); }

const TypeInfo* UiObjectPool::Type() const { return TypeRegistry::Instance().Find<UiObjectPool>(); }

std::shared_ptr<UiObject> UiObjectPool::GetObject(const std::string& url) {
    auto item = UiPackage::GetItemByURL(url);
    if (!item) return nullptr;
    auto it = pool_.find(item->Url());
    if (it != pool_.end()) {
        auto& kept = it->second;
        while (!kept.empty()) {
            auto object = kept.back();
            kept.pop_back();
            // An object disposed while it was kept is dropped here and the next one is tried.
            if (!object->IsDisposed()) return object;
        }
    }
    return UiPackage::CreateObject(item, 0);
}

bool UiObjectPool::ReturnObject(const std::shared_ptr<UiObject>& object) {
    if (!object || object->IsDisposed()) return false;
    auto item = object->PackageItem();
    if (!item) return false;
    object->RemoveFromParent();
    auto& kept = pool_[item->Url()];
    // A second return of a kept object still answers true but adds no entry; a duplicate would let
    // GetObject hand one object to two callers.
    if (std::find(kept.begin(), kept.end(), object) == kept.end()) kept.push_back(object);
    return true;
}

int UiObjectPool::Count() const {
    int n = 0;
    for (const auto& [url, kept] : pool_) n += static_cast<int>(kept.size());
    return n;
}

void UiObjectPool::Clear() {
    // Moved out first, so a call into the pool during Dispose cannot change the map being walked.
    auto pool = std::move(pool_);
    pool_.clear();
    for (auto& [url, kept] : pool)
        for (auto& object : kept) object->Dispose();
}

}  // namespace vornel::ui
