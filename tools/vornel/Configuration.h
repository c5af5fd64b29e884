#pragma once

#include <string>
#include <vector>

namespace vornel::tools {

// Reads the runtime configuration file (when given) and the KEY=VALUE settings over the defaults and makes
// them the process's configuration; on an error prints "vornel <command>: <what>" and changes nothing.
bool LoadConfiguration(const std::string& command, const std::string& file, const std::vector<std::string>& settings);

}  // namespace vornel::tools
