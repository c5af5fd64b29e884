/*
 * Finds the built-in resources and the demo by testing a fixed order of candidate paths on disk
 * and keeping the first that is a folder. Current does this once per process, from the
 * executable's folder and the source tree compiled in as VORNEL_SOURCE_DIR. A folder without a
 * match is left as an empty string and raises no error.
 */
#include "tools/vornel/InstallLayout.h"

#include <filesystem>
#include <initializer_list>
#include <system_error>

#ifndef VORNEL_SOURCE_DIR
#define VORNEL_SOURCE_DIR ""
#endif

namespace vornel::tools {

namespace {

namespace fs = std::filesystem;

// The first of the candidates that is a folder, normalised; empty when none is.
std::string FirstFolder(std::initializer_list<fs::path> candidates) {
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        // The error_code overload makes a candidate that cannot be examined count as no folder
        // instead of throwing.
        if (!candidate.empty() && fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

}  // namespace

InstallLayout InstallLayout::ForExecutableFolder(const std::string& folder, const std::string& sourceTree) {
    const fs::path exe = folder.empty() ? fs::path() : fs::path(folder);
    const fs::path share = folder.empty() ? fs::path() : exe / ".." / "share" / "vornel";
    const fs::path source = sourceTree.empty() ? fs::path() : fs::path(sourceTree);
    // With the executable folder unknown, exe / "demo" would be the relative path "demo", looked
    // up in the working directory, so such candidates are emptied.
    auto near = [&](const fs::path& p) { return folder.empty() ? fs::path() : p; };
    auto inSource = [&](const char* p) { return sourceTree.empty() ? fs::path() : source / p; };
    InstallLayout layout;
    layout.resources = FirstFolder({near(exe / "Resources"), near(share / "Resources"), inSource("resources")});
    layout.demo = FirstFolder({near(exe / "demo"), near(share / "demo")});
    layout.demoSource = FirstFolder({near(exe / "demo-src"), near(share / "demo-src"), inSource("samples/demo")});
    return layout;
}

const InstallLayout& InstallLayout::Current() {
    static const InstallLayout layout = ForExecutableFolder(ExecutableFolder(), VORNEL_SOURCE_DIR);
    return layout;
}

std::string InstallLayout::ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace vornel::tools
