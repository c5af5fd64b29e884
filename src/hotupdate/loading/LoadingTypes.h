#pragma once

namespace vornel::game {

// Describes the loading screen's classes to the reflection registry (after the UI library's).
void RegisterLoadingTypes();

}  // namespace vornel::game
