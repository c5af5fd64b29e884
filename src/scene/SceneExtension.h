#pragma once

#include <string>

namespace vornel::game {

// Scene operations the game adds to the framework's scene manager.
class SceneExtension {
public:
    // Asset path of the scene the runtime treats as active; starts at the start scene.
    static std::string ActiveScenePath;
    static std::string StartScenePath();
};

}  // namespace vornel::game
