#pragma once

namespace vornel::bt {

class TaskRegistry;

// Registers the runtime's composites, decorators and basic actions under their class names.
void RegisterStandardTasks(TaskRegistry& registry);

}  // namespace vornel::bt
