#include "src/scene/SceneExtension.h"

#include "src/hotupdate/AssetUtility.h"

namespace vornel::game {

std::string SceneExtension::StartScenePath() { return std::string("Assets/Game/Start") + AssetUtility::SceneExtension; }

std::string SceneExtension::ActiveScenePath = SceneExtension::StartScenePath();

}  // namespace vornel::game
