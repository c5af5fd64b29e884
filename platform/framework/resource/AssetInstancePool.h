#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {

class ResourceComponent;

// A pool of scene-object instances made from loaded assets, by asset name (the UI manager's form instances,
// an entity group's entities). Each instance holds the template it was made from (one
// reference of the resource manager's cache); releasing the instance destroys its object and unloads the
// template. An instance is in use from its registration or spawn until it is unspawned.
//
// Release destroys every unused instance unused for at least the expire time, then, while the pool holds more
// instances (used or not) than its capacity, the unused ones unused longest. Instances in use are never
// released. Spawn hands out the instance of the asset unused most recently, so older ones can expire. Times are
// seconds of real time. Main thread only.
class AssetInstancePool {
public:
    AssetInstancePool() = default;
    AssetInstancePool(const AssetInstancePool&) = delete;
    AssetInstancePool& operator=(const AssetInstancePool&) = delete;
    ~AssetInstancePool();

    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity) { capacity_ = capacity; }
    float ExpireTime() const { return expireTime_; }
    void SetExpireTime(float seconds) { expireTime_ = seconds; }

    // Adds a new instance, in use.
    void Register(const std::string& assetName, std::shared_ptr<SceneObject> object, std::shared_ptr<Object> asset,
                  std::weak_ptr<ResourceComponent> resource);
    // An unused instance of the asset, now in use; null when there is none.
    std::shared_ptr<SceneObject> Spawn(const std::string& assetName);
    // Marks the instance unused from `now` on; false when the pool does not hold it.
    bool Unspawn(const SceneObject& object, float now);
    // Releases an instance at once, used or not (one that could not be shown).
    void Release(const SceneObject& object);
    // Releases what the expire time and the capacity call for.
    void Release(float now);
    // Releases only over capacity (the expire time waits for the next timed release).
    void ReleaseOverCapacity();
    void ReleaseAll();
    // Forgets instances whose objects were destroyed by others, unloading their templates.
    void DropDestroyed();

    int Count() const { return static_cast<int>(instances_.size()); }
    int UnusedCount() const;

private:
    struct Instance {
        std::string assetName;
        std::shared_ptr<SceneObject> object;
        std::shared_ptr<Object> asset;
        std::weak_ptr<ResourceComponent> resource;
        bool inUse = true;
        float lastUseTime = 0;
    };

    // Takes the chosen instances out of the pool, then frees them.
    void ReleaseChosen(const std::vector<Instance*>& chosen);
    void ForgetUnused(Instance& instance);
    static void Free(Instance& instance);

    std::vector<std::unique_ptr<Instance>> instances_;
    std::unordered_map<const SceneObject*, Instance*> byObject_;
    // Unused instances by asset name, the one unused most recently last.
    std::unordered_map<std::string, std::vector<Instance*>> unused_;
    int capacity_ = 0;
    float expireTime_ = 0;
};

}  // namespace vornel::fw
