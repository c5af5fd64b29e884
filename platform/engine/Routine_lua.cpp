/*
 * Describes the wait types and Routine for reflection. The concrete waits can be constructed and
 * name RoutineWait as their base, while RoutineWait and Routine get no constructor because
 * routines come from the scheduler.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Routine.h"

namespace vornel {

void ReflectRoutine() {
    TypeBuilder<RoutineWait>("RoutineWait");
    TypeBuilder<WaitForEndOfFrame>("WaitForEndOfFrame").Base<RoutineWait>().Constructor<>();
    TypeBuilder<WaitForFixedStep>("WaitForFixedStep").Base<RoutineWait>().Constructor<>();
    TypeBuilder<WaitForSeconds>("WaitForSeconds")
        .Base<RoutineWait>()
        .Constructor<float>()
        .Property("seconds", &WaitForSeconds::Seconds);
    TypeBuilder<Routine>("Routine").Property("isDone", &Routine::IsDone);
}

}  // namespace vornel
