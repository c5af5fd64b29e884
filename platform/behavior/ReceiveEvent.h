#pragma once

#include <string>

#include "platform/behavior/Conditional.h"
#include "platform/behavior/SharedString.h"

namespace vornel::bt {

// Waits (Running) until its tree receives the event `eventName`, with any number of arguments, then
// succeeds. The arguments the event carried are written into `argument1`..`argument3` where those are
// present (a value that does not fit a variable's kind is left out with a warning).
class ReceiveEvent : public Conditional {
public:
    TaskVar<SharedString> eventName{this, "eventName", ""};
    TaskVar<SharedVariable> argument1{this, "argument1"};
    TaskVar<SharedVariable> argument2{this, "argument2"};
    TaskVar<SharedVariable> argument3{this, "argument3"};

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override { Unsubscribe(); }
    void OnReset() override { Unsubscribe(); }

private:
    void Received(int count, const Any* arguments);
    void Unsubscribe();

    std::string subscribed_;
    bool isSubscribed_ = false;
    bool received_ = false;
};

}  // namespace vornel::bt
