#pragma once

#include "platform/behavior/Action.h"
#include "platform/behavior/SharedString.h"

namespace vornel::game {

// Sends the tree event `eventName` to the tree running the task: with the value of `argument1` when that is
// present and holds one, else with no argument. Succeeds; fails only outside a tree.
class SendTreeEvent : public bt::Action {
public:
    bt::TaskVar<bt::SharedString> eventName{this, "eventName", ""};
    bt::TaskVar<bt::SharedVariable> argument1{this, "argument1"};

    bt::TaskStatus OnUpdate() override;
};

}  // namespace vornel::game
