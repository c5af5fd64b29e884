/*
 * Publishes TaskStatus to scripts; the numbers are written out again and must match the enum.
 */
#include "platform/behavior/TaskStatus.h"

#include "platform/core/TypeBuilder.h"

namespace vornel::bt {

void ReflectTaskStatus() {
    ReflectEnum<TaskStatus>("TaskStatus", {{"Success", 0}, {"Failure", 1}, {"Running", 2}});
}

}  // namespace vornel::bt
