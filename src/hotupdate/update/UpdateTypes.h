#pragma once

namespace vornel::game {

// Describes the hot-update procedures and their records, and everything the preload, install, loading-screen,
// download-manager and utility registrations describe, in the reflection registry (idempotent).
void RegisterUpdateTypes();

}  // namespace vornel::game
