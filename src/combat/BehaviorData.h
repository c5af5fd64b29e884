#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::bt {
class TreeAsset;
}

namespace vornel::game {

// Names a tree for the selection task: the tree asset to run, the name of the behaviour component that runs
// it on the task's owner and that component's group.
class BehaviorData : public Object {
public:
    BehaviorData() = default;
    BehaviorData(std::shared_ptr<Object> behavior, std::string behaviorName);
    BehaviorData(std::shared_ptr<Object> behavior, std::string behaviorName, std::int32_t group);
    const TypeInfo* Type() const override;

    // `Behavior` when it is a tree asset; any other object counts as none.
    std::shared_ptr<bt::TreeAsset> GetTreeAsset() const;

    std::shared_ptr<Object> Behavior;
    std::string BehaviorName;
    std::int32_t Group = 0;
};

}  // namespace vornel::game
