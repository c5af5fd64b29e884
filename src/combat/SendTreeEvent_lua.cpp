/*
 * Makes the event task known to the runtime's task registry and to scripts under one name.
 */
#include "platform/behavior/TaskReflection.h"
#include "platform/behavior/TaskRegistry.h"
#include "src/combat/SendTreeEvent.h"

namespace vornel::game {

void ReflectSendTreeEvent() {
    bt::TaskRegistry::Instance().Register<SendTreeEvent>("SendTreeEvent");
    bt::ReflectTask<SendTreeEvent>("SendTreeEvent");
}

}  // namespace vornel::game
