#pragma once

#include "tools/vornel/PackOptions.h"

namespace vornel::tools {

// `vornel pack`: turns a content source folder into packaged content for the resource manager's package
// mode: scripts compiled to check them and encrypted under the scriptKey setting, the preload list
// generated, every other file copied, and the version list of them all at the root. The output is built
// in a temporary folder beside OUT and swapped in whole. Returns the process exit status: 0 done, 2 bad
// options or bad input (the message names the file), 1 a failure to write.
int PackCommand(const PackOptions& options);

}  // namespace vornel::tools
