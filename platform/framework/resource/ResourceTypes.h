#pragma once

namespace vornel::fw {

// Describes the resource manager's types (after the framework's); safe to call more than once.
void RegisterResourceTypes();

}  // namespace vornel::fw
