#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornel::tools {

// Options of `vornel serve`.
struct ServeOptions {
    std::string folder;                 // packed content to serve; empty: the current folder
    std::string host = "127.0.0.1";     // loopback only: 127.0.0.1 or ::1
    int port = 8090;                    // the version-check service and the files; 0: a free port
    int gamePort = 8091;                // the game server; 0: none
    double seconds = -1;                // stop after this long; < 0: until interrupted
    std::int64_t rate = 0;              // bytes per second of each file answer; 0: as fast as loopback goes
    std::string config;                 // runtime configuration file (the service key)
    std::vector<std::string> settings;  // KEY=VALUE overrides
    bool help = false;
};

std::optional<ServeOptions> ParseServeOptions(const std::vector<std::string>& args, std::string& error);
std::string ServeUsage();

}  // namespace vornel::tools
