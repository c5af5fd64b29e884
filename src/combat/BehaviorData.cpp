/*
 * Stores which tree to run and where, holding the tree as a plain Object that GetTreeAsset narrows
 * on request.
 */
#include "src/combat/BehaviorData.h"

#include <utility>

#include "platform/behavior/TreeAsset.h"

namespace vornel::game {

BehaviorData::BehaviorData(std::shared_ptr<Object> behavior, std::string behaviorName)
    : Behavior(std::move(behavior)), BehaviorName(std::move(behaviorName)) {}

BehaviorData::BehaviorData(std::shared_ptr<Object> behavior, std::string behaviorName, std::int32_t group)
    : Behavior(std::move(behavior)), BehaviorName(std::move(behaviorName)), Group(group) {}

std::shared_ptr<bt::TreeAsset> BehaviorData::GetTreeAsset() const {
    // An empty reference and an object of another class both end as none, so callers cannot tell
    // them apart.
    if (IsNull(Behavior)) return nullptr;
    return std::dynamic_pointer_cast<bt::TreeAsset>(Behavior);
}

}  // namespace vornel::game
