#pragma once

namespace vornel::tools {

// Describes every runtime class in the reflection registry, so content and scripts can name them.
void RegisterRuntimeTypes();

}  // namespace vornel::tools
