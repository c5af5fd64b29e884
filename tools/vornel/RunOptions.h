#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornel::tools {

// Options of `vornel run`.
struct RunOptions {
    std::string content;         // content root (holds Assets/...); empty: the bundled demo
    std::string resources;       // built-in Resources folder; empty: the one shipped with the command
    std::string data;            // persistent data folder; empty: the platform default
    std::string workdir;         // working folder of the run; empty: the content root
    std::string startScene = "Assets/Game/Start.scn";
    std::string entrance;        // entrance procedure (type name or short name); empty: the scene's own
    std::string platform;        // platform name as the engine spells it; empty: the default
    std::int64_t frames = -1;    // frames to run; < 0: until the application quits
    std::optional<float> dt;     // stepped frames of this many seconds; none: real time
    int width = 0, height = 0;   // screen resolution; 0: the engine's default
    std::string config;          // runtime configuration file (JSON); empty: the defaults
    std::vector<std::string> settings;  // KEY=VALUE overrides of the configuration, in order
    std::string mode;            // resource mode: editor, package or updatable; empty: the scene's own
    std::optional<int> fps;      // real-time frame rate; none: the application's target
    std::string network;         // what the device reports: none, carrier or wifi; empty: wifi
    std::string answer;          // who answers dialogs without a console: yes, no, ok, agree or refuse
    std::int64_t screenshotEvery = 0;  // write the UI as a PNG every N frames; 0: only when a box opens
    std::string screenshotDir;   // folder of the PNG images; empty: no images
    std::string keys;            // key script: presses and clicks at given frames; empty: none
    bool quiet = false;          // hide Log-type messages (warnings and errors still print)
    bool help = false;
};

// Parses the arguments after "run"; on a bad argument returns none and sets error.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error);
std::string RunUsage();
// The full type name for a short entrance name ("pc" → "ProcedurePCLua"); other names pass through.
std::string EntranceTypeName(const std::string& name);

}  // namespace vornel::tools
