/*
 * Tracks enabled lights in a list held per engine. OnEnable appends and OnDisable removes, with
 * listed_ guarding against a repeated call of either.
 */
#include "platform/engine/render/Light.h"

#include <algorithm>

#include "platform/core/Type.h"
#include "platform/engine/render/EngineLocal.h"

namespace vornel {
namespace {

struct LightList {
    std::vector<Light*> lights;
};

LightList& List() {
    static auto* local = new EngineLocal<LightList>;
    return local->Get();
}

}  // namespace

const TypeInfo* Light::Type() const { return TypeRegistry::Instance().Find<Light>(); }

void Light::OnEnable() {
    if (listed_) return;
    List().lights.push_back(this);
    listed_ = true;
}

void Light::OnDisable() {
    if (!listed_) return;
    std::erase(List().lights, this);
    listed_ = false;
}

// Returns a copy of the list, but its pointers do not own the lights.
std::vector<Light*> Light::ActiveLights() { return List().lights; }

}  // namespace vornel
