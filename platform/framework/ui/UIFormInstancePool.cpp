/*
 * Keeps the instances in one list that is searched from the front, and lends them out by asset
 * name. An instance comes in through Register, then alternates between Unspawn and Spawn until a
 * releasing method takes it out. Those methods remove it from the list before handing it to Free,
 * so a call back into the pool during the destruction does not meet a half-released entry.
 */
#include "platform/framework/ui/UIFormInstancePool.h"

#include <algorithm>
#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/framework/resource/ResourceComponent.h"

namespace vornel::fw {

UIFormInstancePool::~UIFormInstancePool() { ReleaseAll(); }

void UIFormInstancePool::Register(const std::string& assetName, std::shared_ptr<SceneObject> object,
                                  std::shared_ptr<Object> asset, std::weak_ptr<ResourceComponent> resource) {
    instances_.push_back(Instance{assetName, std::move(object), std::move(asset), std::move(resource)});
}

std::shared_ptr<SceneObject> UIFormInstancePool::Spawn(const std::string& assetName) {
    for (auto& i : instances_) {
        // An instance whose object was destroyed elsewhere may still be listed until DropDestroyed
        // runs, so it is passed over here.
        if (i.inUse || i.assetName != assetName || IsNull(i.object)) continue;
        i.inUse = true;
        return i.object;
    }
    return nullptr;
}

void UIFormInstancePool::Unspawn(const SceneObject& object, float now) {
    for (auto& i : instances_) {
        if (i.object.get() != &object) continue;
        i.inUse = false;
        i.lastUseTime = now;
        return;
    }
}

void UIFormInstancePool::Release(const SceneObject& object) {
    auto it = std::find_if(instances_.begin(), instances_.end(), [&](const auto& i) { return i.object.get() == &object; });
    if (it == instances_.end()) return;
    // Moved out first, because the erase destroys the element the iterator points to.
    Instance instance = std::move(*it);
    instances_.erase(it);
    Free(instance);
}

void UIFormInstancePool::Release(float now) {
    std::vector<Instance> freed;
    // Expired first, whatever the count.
    for (auto it = instances_.begin(); it != instances_.end();) {
        // The limit is inclusive: with an expire time of 60 and now at 100, an instance unspawned
        // at 40 goes and one unspawned at 41 stays.
        if (!it->inUse && it->lastUseTime <= now - expireTime_) {
            freed.push_back(std::move(*it));
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    // Then the longest unused while over capacity.
    while (static_cast<int>(instances_.size()) > capacity_) {
        // The end iterator stands for "no unused instance found yet"; on equal times the one
        // earlier in the list is taken.
        auto oldest = instances_.end();
        for (auto it = instances_.begin(); it != instances_.end(); ++it)
            if (!it->inUse && (oldest == instances_.end() || it->lastUseTime < oldest->lastUseTime)) oldest = it;
        // Only instances in use are left, so the pool stays over capacity: with capacity 16 and 18
        // instances, one of them unused, it ends at 17.
        if (oldest == instances_.end()) break;
        freed.push_back(std::move(*oldest));
        instances_.erase(oldest);
    }
    for (auto& i : freed) Free(i);
}

void UIFormInstancePool::ReleaseAll() {
    auto all = std::exchange(instances_, {});
    for (auto& i : all) Free(i);
}

void UIFormInstancePool::DropDestroyed() {
    std::vector<Instance> gone;
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (IsNull(it->object)) {
            // The entry still holds its template, so it goes through Free like the others rather
            // than just being erased.
            gone.push_back(std::move(*it));
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& i : gone) Free(i);
}

int UIFormInstancePool::UnusedCount() const {
    return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [](const auto& i) { return !i.inUse; }));
}

void UIFormInstancePool::Free(Instance& instance) {
    SceneObject::Destroy(instance.object);
    // The pool holds the resource manager weakly; if that has gone first, the unload is skipped
    // and only the pool's own references are dropped.
    if (auto resource = instance.resource.lock(); resource && !resource->IsDestroyed() && instance.asset)
        resource->UnloadAsset(instance.asset);
    instance.object.reset();
    instance.asset.reset();
}

}  // namespace vornel::fw
