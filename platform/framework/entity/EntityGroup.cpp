/*
 * Keeps the list of a group's shown entities and passes its settings on to the instance pool.
 * Settings are checked on the way in, both at construction and in the setters, so a bad value
 * throws before it is stored. Lookups walk the list in show order, while Tick counts real time and
 * asks the pool to release instances when the interval is reached.
 */
#include "platform/framework/entity/EntityGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/entity/Entity.h"

namespace vornel::fw {

namespace {

// The isfinite test is needed for NaN, which would pass the comparison because NaN < 0 is false.
// Zero is accepted.
float CheckedSeconds(const std::string& group, const char* setting, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw FrameworkException("entity group '" + group + "': " + setting + " must be a finite number of seconds >= 0");
    return seconds;
}

int CheckedCapacity(const std::string& group, int capacity) {
    if (capacity < 0) throw FrameworkException("entity group '" + group + "': InstanceCapacity must be >= 0");
    return capacity;
}

}  // namespace

// The name parameter has been moved from once name_ is set, so the checks read name_. That works
// because name_ is declared before the other members and is therefore initialised first.
EntityGroup::EntityGroup(std::string name, float instanceAutoReleaseInterval, int instanceCapacity,
                         float instanceExpireTime, int instancePriority, std::shared_ptr<SceneObject> holder)
    : name_(std::move(name)),
      instanceAutoReleaseInterval_(CheckedSeconds(name_, "InstanceAutoReleaseInterval", instanceAutoReleaseInterval)),
      instancePriority_(instancePriority),
      holder_(holder) {
    pool_.SetCapacity(CheckedCapacity(name_, instanceCapacity));
    pool_.SetExpireTime(CheckedSeconds(name_, "InstanceExpireTime", instanceExpireTime));
}

const TypeInfo* EntityGroup::Type() const { return TypeRegistry::Instance().Find<EntityGroup>(); }

// The time already counted is kept: with 40 seconds counted, lowering the interval from 60 to 30
// makes the next Tick release.
void EntityGroup::SetInstanceAutoReleaseInterval(float seconds) {
    instanceAutoReleaseInterval_ = CheckedSeconds(name_, "InstanceAutoReleaseInterval", seconds);
}

void EntityGroup::SetInstanceCapacity(int capacity) {
    // The check comes first, so a rejected capacity leaves the pool as it was.
    pool_.SetCapacity(CheckedCapacity(name_, capacity));
    // Applies a lower capacity now instead of at the next interval.
    pool_.Release(Time::RealtimeSinceStartup());
}

void EntityGroup::SetInstanceExpireTime(float seconds) {
    pool_.SetExpireTime(CheckedSeconds(name_, "InstanceExpireTime", seconds));
    pool_.Release(Time::RealtimeSinceStartup());
}

bool EntityGroup::HasEntity(std::int32_t entityId) const { return GetEntity(entityId) != nullptr; }

bool EntityGroup::HasEntity(const std::string& entityAssetName) const { return GetEntity(entityAssetName) != nullptr; }

std::shared_ptr<fw::Entity> EntityGroup::GetEntity(std::int32_t entityId) const {
    for (const auto& e : entities_)
        if (e->Id() == entityId) return e;
    return nullptr;
}

std::shared_ptr<fw::Entity> EntityGroup::GetEntity(const std::string& entityAssetName) const {
    for (const auto& e : entities_)
        if (e->EntityAssetName() == entityAssetName) return e;
    return nullptr;
}

std::vector<std::shared_ptr<fw::Entity>> EntityGroup::GetEntities(const std::string& entityAssetName) const {
    std::vector<std::shared_ptr<fw::Entity>> out;
    for (const auto& e : entities_)
        if (e->EntityAssetName() == entityAssetName) out.push_back(e);
    return out;
}

std::shared_ptr<SceneObject> EntityGroup::Holder() const { return holder_.Lock(); }

void EntityGroup::RemoveEntity(const fw::Entity& entity) {
    // Matches by address, not by id; an entity that is not in the list is ignored. Erasing keeps
    // the others in show order.
    auto it = std::find_if(entities_.begin(), entities_.end(), [&](const auto& e) { return e.get() == &entity; });
    if (it != entities_.end()) entities_.erase(it);
}

// The setters pass RealtimeSinceStartup to the same Release, so now must be on that clock.
void EntityGroup::Tick(float realElapseSeconds, float now) {
    autoReleaseTime_ += realElapseSeconds;
    if (autoReleaseTime_ < instanceAutoReleaseInterval_) return;
    // Starts again from zero and drops the excess: at interval 60, a count of 60.4 loses the 0.4.
    // An interval of 0 releases at each call.
    autoReleaseTime_ = 0;
    pool_.Release(now);
}

}  // namespace vornel::fw
