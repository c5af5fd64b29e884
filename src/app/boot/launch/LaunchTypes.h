#pragma once

namespace vornel::game {

// Describes the boot chain's splash, launch, editor-mode and package-mode procedures, and every type the
// chain's procedures and managers need (the boot, preload and hot-update procedures, the loading screen,
// the framework's UI, entity and sound managers, the tween library), in the reflection registry
// (idempotent). With it a start scene can name all eleven boot procedures.
void RegisterLaunchTypes();

}  // namespace vornel::game
