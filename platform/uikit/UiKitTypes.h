#pragma once

namespace vornel::ui {

// Describes the UI toolkit's classes and enums in the reflection registry, after the tween library's (idempotent).
void RegisterUiKitTypes();

}  // namespace vornel::ui
