#include "platform/core/TypeBuilder.h"
#include "src/scene/SceneExtension.h"

namespace vornel::game {

void ReflectSceneExtension() {
    TypeBuilder<SceneExtension>("SceneExtension").StaticField("ActiveScenePath", &SceneExtension::ActiveScenePath);
}

}  // namespace vornel::game
