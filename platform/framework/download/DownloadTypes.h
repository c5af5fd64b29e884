#pragma once

namespace vornel::fw {

// Describes the download classes in the reflection registry, after the framework's (idempotent).
void RegisterDownloadTypes();

}  // namespace vornel::fw
