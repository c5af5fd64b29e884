#pragma once

namespace vornel::fw {

// Describes the web-request classes in the reflection registry, after the framework's (idempotent).
void RegisterWebRequestTypes();

}  // namespace vornel::fw
