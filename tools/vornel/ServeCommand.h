#pragma once

#include <atomic>

#include "tools/vornel/ServeOptions.h"

namespace vornel::tools {

// `vornel serve`: runs the development servers until stop is set, the time is up or the process is
// interrupted. Returns the process exit status.
int ServeCommand(const ServeOptions& options, const std::atomic<bool>* stop = nullptr);

}  // namespace vornel::tools
