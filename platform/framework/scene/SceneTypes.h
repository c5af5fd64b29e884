#pragma once

namespace vornel::fw {

// Describes the scene manager's types (after the resource manager's); safe to call more than once.
void RegisterSceneManagerTypes();

}  // namespace vornel::fw
