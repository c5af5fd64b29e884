#pragma once

#include <cstdint>

namespace vornel::fw {

// How the framework shuts down: None only shuts the framework components down, Restart also
// reloads the start scene, Quit also ends the application.
enum class ShutdownType : std::int32_t { None = 0, Restart = 1, Quit = 2 };

}  // namespace vornel::fw
