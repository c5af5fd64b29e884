/*
 * Fills the caller's registry with the built-in tasks, pairing each class with the name it is
 * registered under. Register is given the class itself, so each task's header is included above.
 */
#include "platform/behavior/StandardTasks.h"

#include "platform/behavior/AddInt.h"
#include "platform/behavior/AssignVariable.h"
#include "platform/behavior/CompareInt.h"
#include "platform/behavior/CompareVariable.h"
#include "platform/behavior/Inverter.h"
#include "platform/behavior/Log.h"
#include "platform/behavior/Parallel.h"
#include "platform/behavior/ReceiveEvent.h"
#include "platform/behavior/Repeater.h"
#include "platform/behavior/Selector.h"
#include "platform/behavior/Sequence.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/behavior/UntilFailure.h"
#include "platform/behavior/UntilSuccess.h"
#include "platform/behavior/Wait.h"

namespace vornel::bt {

// The names are plain strings, not derived from the classes: renaming a class leaves its
// registered name as it was, while editing a string changes the name that lookups must use. A new
// built-in task needs both its include and a line here.
void RegisterStandardTasks(TaskRegistry& registry) {
    registry.Register<Sequence>("Sequence");
    registry.Register<Selector>("Selector");
    registry.Register<Parallel>("Parallel");
    registry.Register<Inverter>("Inverter");
    registry.Register<Repeater>("Repeater");
    registry.Register<UntilSuccess>("UntilSuccess");
    registry.Register<UntilFailure>("UntilFailure");
    registry.Register<Wait>("Wait");
    registry.Register<Log>("Log");
    registry.Register<AssignVariable>("AssignVariable");
    registry.Register<CompareVariable>("CompareVariable");
    registry.Register<CompareInt>("CompareInt");
    registry.Register<AddInt>("AddInt");
    registry.Register<ReceiveEvent>("ReceiveEvent");
}

}  // namespace vornel::bt
