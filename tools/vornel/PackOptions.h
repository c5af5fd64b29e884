#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornel::tools {

// Options of `vornel pack`.
struct PackOptions {
    std::string source;                 // content source folder (holds Assets/...)
    std::string output;                 // packaged folder to write (replaced whole)
    std::int32_t patch = 0;             // patch number of the version list
    std::string server;                 // server folder of the patch to write (replaced whole); empty: none
    std::string versionInfo;            // JSON object of further version-answer fields; empty: the server
                                        // folder's earlier versionInfo.json, if any
    std::string installPackage;         // version of the install package to write; empty: none
    std::string config;                 // runtime configuration file (the scriptKey setting)
    std::vector<std::string> settings;  // KEY=VALUE overrides, in order
    std::optional<bool> console;        // draw a progress bar; none: when standard output is a terminal
    bool help = false;
};

// Parses the arguments after "pack"; on a bad argument returns none and sets error.
std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& args, std::string& error);
std::string PackUsage();

}  // namespace vornel::tools
