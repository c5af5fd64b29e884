#pragma once

#include <string>

namespace vornel::game {

// The version texts of the editor and package content paths.
struct LaunchVersion {
    // The application's version with every "." replaced by "_" (what ClientApp.Version holds).
    static std::string Underscored(const std::string& appVersion);
    // Shows text on the loading screen's version line; nothing without a loading screen.
    static void Show(const std::string& text);
};

}  // namespace vornel::game
