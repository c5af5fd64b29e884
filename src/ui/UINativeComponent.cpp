/*
 * Opens forms from built-in templates and tracks them by id in a map until they are closed.
 * Opening loads a template, instantiates it under this component's transform, takes the next id,
 * writes it into the form's logic and records the instance. Closing takes the instance back out of
 * the map and destroys it.
 */
#include "src/ui/UINativeComponent.h"

#include "platform/engine/BuiltinResources.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTemplate.h"
#include "platform/engine/SceneObject.h"
#include "src/ui/UINativeLogic.h"

namespace vornel::game {

std::int32_t UINativeComponent::OpenUIForm(const std::string& uiAssetName) {
    auto tpl = BuiltinResources::Load<ObjectTemplate>(uiAssetName);
    if (!tpl) {
        EngineLog::LogError("UINativeComponent: no native UI form \"" + uiAssetName + "\" in the built-in resources");
        return 0;
    }
    std::shared_ptr<SceneObject> instance;
    try {
        instance = tpl->Instantiate(GetTransform());
    } catch (const ContentError& e) {
        EngineLog::LogError(std::string("UINativeComponent: ") + e.what());
        return 0;
    }
    if (!instance) return 0;
    instance->SetName(tpl->Name());
    // The id is taken only once an instance exists, so a failed open uses up no number: with m_ID
    // at 2, a failure leaves it at 2 and the next success returns 3.
    const std::int32_t id = ++m_ID;
    if (auto logic = instance->GetComponent<UINativeLogic>()) {
        logic->Id = id;
    } else {
        // A form without the logic is still recorded below, so its id can close it like any other.
        EngineLog::LogWarning("UINativeComponent: native UI form \"" + uiAssetName + "\" has no UINativeLogic");
    }
    UIGroup[id] = instance;
    return id;
}

void UINativeComponent::CloseUIForm(std::int32_t id) {
    auto it = UIGroup.find(id);
    if (it == UIGroup.end()) return;
    // The entry leaves the map before the object is destroyed, so code that runs during the
    // destruction no longer finds this id; the moved pointer keeps the object alive past the
    // erase.
    auto instance = std::move(it->second);
    UIGroup.erase(it);
    if (!IsNull(instance)) SceneObject::Destroy(instance);
}

}  // namespace vornel::game
