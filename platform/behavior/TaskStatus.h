#pragma once

#include <cstdint>

namespace vornel::bt {

// What a task's update reports. The numbers are part of the script contract.
enum class TaskStatus : std::int32_t { Success = 0, Failure = 1, Running = 2 };

const char* TaskStatusName(TaskStatus status);

}  // namespace vornel::bt
