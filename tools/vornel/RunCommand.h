#pragma once

#include "tools/vornel/RunOptions.h"

namespace vornel::tools {

// `vornel run`: boots the content and runs frames. Returns the process exit status.
int RunCommand(const RunOptions& options);

}  // namespace vornel::tools
