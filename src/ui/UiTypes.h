#pragma once

namespace vornel::game {

// Describes the UI library's classes to the reflection registry, hands the escape key to the UI stack and makes
// LoaderExtension the loader kind of UI packages.
void RegisterUiTypes();

}  // namespace vornel::game
