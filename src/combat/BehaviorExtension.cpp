/*
 * Reads and writes named variables of behaviour trees and passes events to them, taking the target
 * as the first argument and keeping no state. The tree setters go through Put and the global ones
 * through PutGlobal, which wrap the value in the matching shared variable kind and set it under
 * the name. The integer and vector getters go through ValueOf. With a null tree, global set or
 * manager a call does nothing or returns a default.
 */
#include "src/combat/BehaviorExtension.h"

#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/GlobalVariables.h"
#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedSceneObject.h"
#include "platform/behavior/SharedSceneObjectList.h"
#include "platform/behavior/SharedString.h"
#include "platform/behavior/SharedStringList.h"
#include "platform/behavior/SharedVector3.h"
#include "platform/core/TypeBuilder.h"
#include "src/app/UserData.h"
#include "src/combat/SharedBehaviorData.h"
#include "src/combat/SharedBehaviorDataList.h"
#include "src/combat/SharedEntityData.h"
#include "src/combat/SharedEntityDataList.h"
#include "src/combat/SharedUserData.h"
#include "src/combat/ShareSkillResultList.h"

namespace vornel::game {

namespace {

// Kind is picked by the calling setter, and the remaining arguments go to its constructor. A new
// variable object is made on each call, so writing 5 over 3 hands SetVariable a fresh object
// instead of changing the value inside the old one.
template <class Kind, class... A>
void Put(const BehaviorExtension::Tree& tree, const std::string& name, A&&... value) {
    if (!tree) return;
    tree->SetVariable(name, std::make_shared<Kind>(std::forward<A>(value)...));
}

// The counterpart of Put for the global variables, needed because the target is of another type.
template <class Kind, class... A>
void PutGlobal(const BehaviorExtension::Globals& globals, const std::string& name, A&&... value) {
    if (!globals) return;
    globals->SetVariable(name, std::make_shared<Kind>(std::forward<A>(value)...));
}

// The value of a variable that exists and holds one; none otherwise.
Any ValueOf(const BehaviorExtension::Tree& tree, const std::string& name) {
    if (!tree) return {};
    auto variable = tree->GetVariable(name);
    return variable ? variable->GetValue() : Any();
}

}  // namespace

void BehaviorExtension::SetVariableSceneObject(const Tree& tree, const std::string& name,
                                               const std::shared_ptr<SceneObject>& value) {
    Put<bt::SharedSceneObject>(tree, name, Ref<SceneObject>(value));
}

void BehaviorExtension::SetVariableSceneObjectList(const Tree& tree, const std::string& name,
                                                   const std::vector<std::shared_ptr<SceneObject>>& value) {
    Put<bt::SharedSceneObjectList>(tree, name, value);
}

void BehaviorExtension::SetVariableEntityData(const Tree& tree, const std::string& name,
                                              const std::shared_ptr<EntityData>& value) {
    Put<SharedEntityData>(tree, name, value);
}

void BehaviorExtension::SetVariableEntityDataList(const Tree& tree, const std::string& name,
                                                  const std::vector<std::shared_ptr<EntityData>>& value) {
    Put<SharedEntityDataList>(tree, name, value);
}

void BehaviorExtension::SetVariableString(const Tree& tree, const std::string& name, const std::string& value) {
    Put<bt::SharedString>(tree, name, value);
}

void BehaviorExtension::SetVariableStringList(const Tree& tree, const std::string& name,
                                              const std::vector<std::string>& value) {
    Put<bt::SharedStringList>(tree, name, value);
}

void BehaviorExtension::SetVariableInt(const Tree& tree, const std::string& name, std::int32_t value) {
    Put<bt::SharedInt>(tree, name, value);
}

void BehaviorExtension::SetVariableIntList(const Tree& tree, const std::string& name,
                                           const std::vector<std::int32_t>& value) {
    Put<bt::SharedIntList>(tree, name, value);
}

void BehaviorExtension::SetVariableFloat(const Tree& tree, const std::string& name, float value) {
    Put<bt::SharedFloat>(tree, name, value);
}

void BehaviorExtension::SetVariableBool(const Tree& tree, const std::string& name, bool value) {
    Put<bt::SharedBool>(tree, name, value);
}

// Wraps the value in a new UserData whose id is 100 on every call, so the id does not tell one
// value from another.
void BehaviorExtension::SetVariableUserData(const Tree& tree, const std::string& name, const Any& value) {
    auto data = std::make_shared<UserData>();
    data->id = 100;
    data->value = value;
    Put<SharedUserData>(tree, name, std::move(data));
}

void BehaviorExtension::SetVariableBehaviorData(const Tree& tree, const std::string& name,
                                                const std::shared_ptr<BehaviorData>& value) {
    Put<SharedBehaviorData>(tree, name, value);
}

void BehaviorExtension::SetVariableBehaviorDataList(const Tree& tree, const std::string& name,
                                                    const std::vector<std::shared_ptr<BehaviorData>>& value) {
    Put<SharedBehaviorDataList>(tree, name, value);
}

void BehaviorExtension::SetVariableVector3(const Tree& tree, const std::string& name, float x, float y, float z) {
    // The three parts become one variable: 1, 2 and 3 are stored as a single Vector3(1, 2, 3).
    Put<bt::SharedVector3>(tree, name, Vector3(x, y, z));
}

void BehaviorExtension::SetVariableSkillResultList(const Tree& tree, const std::string& name,
                                                   const std::vector<std::shared_ptr<BaseSkillResult>>& value) {
    Put<ShareSkillResultList>(tree, name, value);
}

std::int32_t BehaviorExtension::GetVariableInt(const Tree& tree, const std::string& name) {
    Any value = ValueOf(tree, name);
    // No tree, no variable and an empty value all give 0, which looks the same as a stored 0.
    if (value.IsNone()) return 0;
    // The variable's kind is not checked here; AnyConvert decides which values can become an
    // integer.
    return AnyConvert<std::int32_t>::From(value);
}

bool BehaviorExtension::GetVariableBool(const Tree& tree, const std::string& name) {
    if (!tree) return false;
    // Asks for a SharedBool by type, so unlike GetVariableInt it does not go through AnyConvert; a
    // missing variable reads as false.
    auto variable = tree->GetVariable<bt::SharedBool>(name);
    return variable && variable->Value();
}

Vector3 BehaviorExtension::GetVariableVector3(const Tree& tree, const std::string& name) {
    Any value = ValueOf(tree, name);
    if (value.IsNone()) return Vector3();
    return AnyConvert<Vector3>::From(value);
}

void BehaviorExtension::RegisterOnEvent(const Tree& tree, const std::string& eventName,
                                        const bt::EventHandler1& callback) {
    if (tree) tree->RegisterEvent(eventName, callback);
}

// Differs from RegisterOnEvent only in the handler type it passes on.
void BehaviorExtension::RegisterOnEventTwo(const Tree& tree, const std::string& eventName,
                                           const bt::EventHandler2& callback) {
    if (tree) tree->RegisterEvent(eventName, callback);
}

void BehaviorExtension::UnRegisterOnEvent(const Tree& tree, const std::string& eventName,
                                          const bt::EventHandler1& callback) {
    // Needs the event name and callback that were given to RegisterOnEvent.
    if (tree) tree->UnregisterEvent(eventName, callback);
}

void BehaviorExtension::SendObjectEvent(const Tree& tree, const std::string& eventName, const Any& value) {
    if (tree) tree->SendEvent(eventName, value);
}

// Goes from tobt to bt, and only for names bt already has. With a and b in bt, and b and c in
// tobt, b is set from tobt, c is skipped and a stays.
void BehaviorExtension::MergeVariables(const Tree& bt, const Tree& tobt) {
    if (!bt || !tobt) return;
    // SetVariable is given tobt's own variable object, not a new one as Put would make.
    for (const auto& variable : tobt->GetAllVariables())
        if (bt->GetVariable(variable->Name())) bt->SetVariable(variable->Name(), variable);
}

// The type of the first argument selects this overload over the one for a tree.
void BehaviorExtension::SetVariableInt(const Globals& globals, const std::string& name, std::int32_t value) {
    PutGlobal<bt::SharedInt>(globals, name, value);
}

void BehaviorExtension::SetVariableIntList(const Globals& globals, const std::string& name,
                                           const std::vector<std::int32_t>& value) {
    PutGlobal<bt::SharedIntList>(globals, name, value);
}

void BehaviorExtension::SetVariableFloat(const Globals& globals, const std::string& name, float value) {
    PutGlobal<bt::SharedFloat>(globals, name, value);
}

void BehaviorExtension::PauseBehaviorAllTrees(const std::shared_ptr<bt::BehaviorManager>& manager, bool pause) {
    if (!manager) return;
    for (const auto& tree : manager->Trees()) {
        if (!tree) continue;
        // A pause passes true, unlike the plain DisableBehavior call that BehaviorAsset makes when
        // a holder returns to its pool.
        if (pause) {
            tree->DisableBehavior(true);
        } else {
            // Which trees were running before the pause is not recorded, so this call goes to each
            // tree the manager lists.
            tree->EnableBehavior();
        }
    }
}

}  // namespace vornel::game
