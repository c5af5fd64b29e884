/*
 * Owns the instances through instances_, with byObject_ and unused_ as raw-pointer indexes into
 * it, so an instance must leave both indexes before it is freed. Register adds an instance in use,
 * Unspawn lists it as unused with a time, and Spawn takes it from the back of that list. The
 * selective releases and DropDestroyed pick instances and pass them to ReleaseChosen, which
 * unlinks them before Free destroys the object and unloads the asset.
 */
#include "platform/framework/resource/AssetInstancePool.h"

#include <algorithm>
#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/framework/resource/ResourceComponent.h"

namespace vornel::fw {

AssetInstancePool::~AssetInstancePool() { ReleaseAll(); }

void AssetInstancePool::Register(const std::string& assetName, std::shared_ptr<SceneObject> object,
                                  std::shared_ptr<Object> asset, std::weak_ptr<ResourceComponent> resource) {
    auto instance = std::make_unique<Instance>(Instance{assetName, std::move(object), std::move(asset),
                                                        std::move(resource)});
    // The key is read from the instance because the parameter was moved from. The instance's
    // shared pointer keeps the address from being reused while it is a key.
    byObject_[instance->object.get()] = instance.get();
    instances_.push_back(std::move(instance));
}

std::shared_ptr<SceneObject> AssetInstancePool::Spawn(const std::string& assetName) {
    auto it = unused_.find(assetName);
    if (it == unused_.end()) return nullptr;
    auto& list = it->second;
    while (!list.empty()) {
        Instance* instance = list.back();
        list.pop_back();
        if (IsNull(instance->object)) continue;  // destroyed by others: DropDestroyed forgets it
        instance->inUse = true;
        return instance->object;
    }
    return nullptr;
}

bool AssetInstancePool::Unspawn(const SceneObject& object, float now) {
    auto it = byObject_.find(&object);
    if (it == byObject_.end()) return false;
    Instance* instance = it->second;
    // A repeated Unspawn keeps the first time and must not list the instance twice, or Spawn could
    // hand it to two users.
    if (!instance->inUse) return true;
    instance->inUse = false;
    instance->lastUseTime = now;
    unused_[instance->assetName].push_back(instance);
    return true;
}

void AssetInstancePool::Release(const SceneObject& object) {
    auto it = byObject_.find(&object);
    if (it != byObject_.end()) ReleaseChosen({it->second});
}

void AssetInstancePool::Release(float now) {
    std::vector<Instance*> chosen;
    std::vector<Instance*> kept;
    // With expireTime_ 60 and now 100, an instance last used at 40 is chosen and one last used at
    // 41 is kept.
    for (const auto& i : instances_) {
        if (i->inUse) continue;
        (i->lastUseTime <= now - expireTime_ ? chosen : kept).push_back(i.get());
    }
    // Then the longest unused while over capacity.
    auto over = static_cast<int>(instances_.size() - chosen.size()) - capacity_;
    // With 10 instances, 3 of them expired, and capacity 5, over is 2, so the two oldest in kept
    // go as well. When fewer are unused, the pool stays over capacity.
    if (over > 0) {
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Instance* a, const Instance* b) { return a->lastUseTime < b->lastUseTime; });
        for (int n = 0; n < over && n < static_cast<int>(kept.size()); ++n) chosen.push_back(kept[static_cast<std::size_t>(n)]);
    }
    ReleaseChosen(chosen);
}

void AssetInstancePool::ReleaseOverCapacity() {
    auto over = Count() - capacity_;
    if (over <= 0) return;
    std::vector<Instance*> unused;
    for (const auto& i : instances_)
        if (!i->inUse) unused.push_back(i.get());
    std::stable_sort(unused.begin(), unused.end(),
                     [](const Instance* a, const Instance* b) { return a->lastUseTime < b->lastUseTime; });
    // The list is sorted oldest first, so cutting its tail spares the instances used most
    // recently.
    if (static_cast<int>(unused.size()) > over) unused.resize(static_cast<std::size_t>(over));
    ReleaseChosen(unused);
}

void AssetInstancePool::ReleaseAll() {
    // Emptied before anything is freed, so code that Free sets off finds an empty pool instead of
    // changing a list being walked.
    auto all = std::exchange(instances_, {});
    unused_.clear();
    byObject_.clear();
    for (auto& i : all) Free(*i);
}

void AssetInstancePool::DropDestroyed() {
    std::vector<Instance*> gone;
    for (const auto& i : instances_)
        if (IsNull(i->object)) gone.push_back(i.get());
    ReleaseChosen(gone);
}

int AssetInstancePool::UnusedCount() const {
    return static_cast<int>(
        std::count_if(instances_.begin(), instances_.end(), [](const auto& i) { return !i->inUse; }));
}

void AssetInstancePool::ReleaseChosen(const std::vector<Instance*>& chosen) {
    if (chosen.empty()) return;
    std::vector<std::unique_ptr<Instance>> taken;
    for (Instance* c : chosen) {
        // Compares addresses before c is dereferenced, so a pointer the pool no longer holds is
        // skipped.
        auto it = std::find_if(instances_.begin(), instances_.end(), [c](const auto& i) { return i.get() == c; });
        if (it == instances_.end()) continue;
        ForgetUnused(*c);
        byObject_.erase(c->object.get());
        taken.push_back(std::move(*it));
        instances_.erase(it);
    }
    // Freeing runs other code (destroy hooks, the resource manager): the pool is consistent by then.
    for (auto& i : taken) Free(*i);
}

void AssetInstancePool::ForgetUnused(Instance& instance) {
    auto it = unused_.find(instance.assetName);
    if (it == unused_.end()) return;
    auto& list = it->second;
    // An instance in use is not in the list, so for it this removes nothing.
    list.erase(std::remove(list.begin(), list.end(), &instance), list.end());
    if (list.empty()) unused_.erase(it);
}

void AssetInstancePool::Free(Instance& instance) {
    if (!IsNull(instance.object)) SceneObject::Destroy(instance.object);
    // The resource component is held weakly: when it is gone or destroyed, no unload is requested
    // and only the reference to the asset is dropped.
    if (auto resource = instance.resource.lock(); resource && !resource->IsDestroyed() && instance.asset)
        resource->UnloadAsset(instance.asset);
    instance.object.reset();
    instance.asset.reset();
}

}  // namespace vornel::fw
