/*
 * Turns a status into its name, with "?" for a number outside the enum, such as a cast 3.
 */
#include "platform/behavior/TaskStatus.h"

namespace vornel::bt {

const char* TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Success: return "Success";
        case TaskStatus::Failure: return "Failure";
        case TaskStatus::Running: return "Running";
    }
    return "?";
}

}  // namespace vornel::bt
