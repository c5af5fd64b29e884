/*
 * Adds routine runners to the scene object this component sits on, and on destruction destroys the
 * runners found there, including ones CreateRunner did not make.
 */
#include "src/app/RoutineComponent.h"

#include "platform/engine/SceneObject.h"

namespace vornel::game {

std::shared_ptr<RoutineRunner> RoutineComponent::CreateRunner() {
    auto owner = GetSceneObject();
    return owner ? owner->AddComponent<RoutineRunner>() : nullptr;
}

void RoutineComponent::OnDestroy() {
    fw::FrameworkComponent::OnDestroy();
    auto owner = GetSceneObject();
    if (!owner) return;
    for (auto& runner : owner->GetComponents<RoutineRunner>()) SceneObject::DestroyImmediate(runner);
}

}  // namespace vornel::game
