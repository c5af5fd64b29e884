#pragma once

namespace vornel::fw {

// Describes the UI manager's types (after the resource manager's); safe to call more than once.
void RegisterUITypes();

}  // namespace vornel::fw
