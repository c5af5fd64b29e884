#pragma once

#include <string>

namespace vornel::tools {

// Where the command's own folders are, found from the running executable: beside it in a build folder
// (<exe dir>/Resources, <exe dir>/demo), in the installed tree (<exe dir>/../share/vornel/...), or, for a
// program run from a build folder without them, in the source tree.
//
//   bin/vornel
//   share/vornel/Resources   the built-in resources (language tables, ...)
//   share/vornel/demo        the packaged demo (vornel pack samples/demo)
//   share/vornel/demo-src    the demo's source, for editor-mode runs
struct InstallLayout {
    std::string resources;   // the built-in resources folder
    std::string demo;        // the packaged demo; empty when there is none
    std::string demoSource;  // the demo's content source folder

    // The layout around an executable in `folder`; `sourceTree` is the last resort (empty: none).
    static InstallLayout ForExecutableFolder(const std::string& folder, const std::string& sourceTree);
    // The layout of the running program (/proc/self/exe), found once.
    static const InstallLayout& Current();
    // The folder of the running executable; empty when it cannot be read.
    static std::string ExecutableFolder();
};

}  // namespace vornel::tools
