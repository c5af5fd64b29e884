/*
 * Ties a scene's lifetime to its root objects, which point back to it with raw pointers. Unload
 * and the destructor clear those pointers where they still refer to this scene, so that surviving
 * roots are not left with a dangling one.
 */
#include "platform/engine/Scene.h"

#include <atomic>

#include "platform/core/Type.h"
#include "platform/engine/SceneObject.h"

namespace vornel {
namespace {

std::atomic<std::int32_t> lastHandle{0};

}  // namespace

Scene::Scene(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)), handle_(++lastHandle) {}

Scene::~Scene() {
    for (auto& root : roots_)
        if (root->scene_ == this) root->scene_ = nullptr;
}

const TypeInfo* Scene::Type() const { return TypeRegistry::Instance().Find<Scene>(); }

void Scene::Unload() {
    loaded_ = false;
    for (auto& root : roots_)
        if (root->scene_ == this) root->scene_ = nullptr;
    roots_.clear();
    MarkDestroyed();
}

}  // namespace vornel
