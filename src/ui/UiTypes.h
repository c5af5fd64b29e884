#pragma once

namespace vornel::game {

// Describes the UI library's classes to the reflection registry and hands the escape key to the UI stack.
void RegisterUiTypes();

}  // namespace vornel::game
