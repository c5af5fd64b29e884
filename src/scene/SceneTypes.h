#pragma once

namespace vornel::game {

// Describes the scene library's classes (and the libraries below it) to the reflection registry; idempotent.
void RegisterSceneTypes();

}  // namespace vornel::game
