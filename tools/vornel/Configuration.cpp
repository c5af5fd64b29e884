/*
 * Builds the configuration in a staged object and assigns it to the current one only after the
 * file and all settings were accepted. Settings are applied after the file, in the order given.
 */
#include "tools/vornel/Configuration.h"

#include <filesystem>
#include <iostream>

#include "src/app/RuntimeConfig.h"

namespace vornel::tools {

bool LoadConfiguration(const std::string& command, const std::string& file, const std::vector<std::string>& settings) {
    game::RuntimeConfig staged;
    std::string error;
    // The path is made absolute and freed of "." and ".." parts.
    if (!file.empty() && !staged.LoadFile(std::filesystem::absolute(file).lexically_normal().string(), error)) {
        std::cerr << "vornel " << command << ": " << error << "\n";
        return false;
    }
    for (const std::string& assignment : settings) {
        if (!staged.SetAssignment(assignment, error)) {
            std::cerr << "vornel " << command << ": --set: " << error << "\n";
            return false;
        }
    }
    game::RuntimeConfig::Current() = staged;
    return true;
}

}  // namespace vornel::tools
