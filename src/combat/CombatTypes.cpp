/*
 * Runs the registration of the combat module's types in one fixed order: the runtime's types
 * first, then the tree asset loader, the entity records and the combat types built on them.
 */
#include "src/combat/CombatTypes.h"

#include "platform/behavior/BehaviorTypes.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/framework/resource/AssetLoaderRegistry.h"
#include "platform/framework/resource/ResourceTypes.h"
#include "src/entity/EntityTypes.h"

namespace vornel::game {

// Declared here and not in headers; each is defined in the _lua.cpp file of its type. A new type
// needs a declaration here and a call below.
void ReflectEffectData();
void ReflectResultType();
void ReflectBaseSkillResult();
void ReflectDamageSkillResult();
void ReflectAngerSkillResult();
void ReflectStateSkillResult();
void ReflectBuffAddOrRemoveSkillResult();
void ReflectBaseSkillResultViews();
void ReflectPropertyData();
void ReflectBehaviorData();
void ReflectSharedEntityData();
void ReflectSharedEntityDataList();
void ReflectSharedBehaviorData();
void ReflectSharedBehaviorDataList();
void ReflectSharedEffectData();
void ReflectSharedPropertyData();
void ReflectSharedUserData();
void ReflectShareSkillResult();
void ReflectShareSkillResultList();
void ReflectBehaviorAsset();
void ReflectLoadBehaviorCompleteEventArgs();
void ReflectLoadBehaviorAllCompleteEventArgs();
void ReflectBehaviorExtension();
void ReflectSendTreeEvent();

void RegisterCombatTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a nested call returns at once instead of registering twice.
    registered = true;
    bt::RegisterBehaviorTypes();
    fw::RegisterResourceTypes();
    // Behaviour-tree assets load through the resource manager by their extension.
    fw::AssetLoaderRegistry::Register(bt::TreeAsset::kExtension, [](const std::string& assetName, Bytes bytes) {
        // Parse takes text, so the bytes are copied unchanged into a string; the result is handed
        // back as the Object base.
        return std::static_pointer_cast<Object>(bt::TreeAsset::Parse(std::string(bytes.begin(), bytes.end()), assetName));
    });
    // Entity records precede the combat types that refer to them, such as the buff result's effect
    // field.
    RegisterEntityTypes();
    ReflectEffectData();
    ReflectResultType();
    // The base result comes before the results that name it as their base.
    ReflectBaseSkillResult();
    ReflectDamageSkillResult();
    ReflectAngerSkillResult();
    ReflectStateSkillResult();
    ReflectBuffAddOrRemoveSkillResult();
    ReflectBaseSkillResultViews();
    ReflectPropertyData();
    ReflectBehaviorData();
    ReflectSharedEntityData();
    ReflectSharedEntityDataList();
    ReflectSharedBehaviorData();
    ReflectSharedBehaviorDataList();
    ReflectSharedEffectData();
    ReflectSharedPropertyData();
    ReflectSharedUserData();
    ReflectShareSkillResult();
    ReflectShareSkillResultList();
    ReflectBehaviorAsset();
    ReflectLoadBehaviorCompleteEventArgs();
    ReflectLoadBehaviorAllCompleteEventArgs();
    ReflectBehaviorExtension();
    ReflectSendTreeEvent();
}

}  // namespace vornel::game
