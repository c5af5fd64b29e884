#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace vornel {
class SceneObject;
}

namespace vornel::fw {

class ResourceComponent;

// The UI manager's object pool of form instances, by asset name. Each instance holds the template it was made
// from (one reference of the resource manager's cache); releasing the instance destroys its object and
// unloads the template. An instance is in use from its registration or spawn until it is unspawned.
//
// Release (every auto-release interval, and when a setting changes) destroys every unused instance unused for
// at least the expire time, then, while the pool holds more instances than its capacity, the unused ones
// unused longest. Instances in use are never released. Times are seconds of real time. Main thread only.
class UIFormInstancePool {
public:
    UIFormInstancePool() = default;
    UIFormInstancePool(const UIFormInstancePool&) = delete;
    UIFormInstancePool& operator=(const UIFormInstancePool&) = delete;
    ~UIFormInstancePool();

    int Capacity() const { return capacity_; }
    void SetCapacity(int capacity) { capacity_ = capacity; }
    float ExpireTime() const { return expireTime_; }
    void SetExpireTime(float seconds) { expireTime_ = seconds; }

    // Adds a new instance, in use.
    void Register(const std::string& assetName, std::shared_ptr<SceneObject> object, std::shared_ptr<Object> asset,
                  std::weak_ptr<ResourceComponent> resource);
    // An unused instance of the asset, now in use; null when there is none.
    std::shared_ptr<SceneObject> Spawn(const std::string& assetName);
    // Marks the instance unused from `now` on.
    void Unspawn(const SceneObject& object, float now);
    // Releases an instance at once, used or not (one that could not be opened).
    void Release(const SceneObject& object);
    void Release(float now);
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

    static void Free(Instance& instance);

    std::vector<Instance> instances_;
    int capacity_ = 16;
    float expireTime_ = 60;
};

}  // namespace vornel::fw
