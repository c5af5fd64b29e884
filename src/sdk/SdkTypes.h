#pragma once

namespace vornel::game {

// Describes the SDK bridge's classes (and, first, the application's); runs once.
void RegisterSdkTypes();

}  // namespace vornel::game
