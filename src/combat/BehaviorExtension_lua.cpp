/*
 * Attaches the tree, global-variable and scheduler operations to scripts as extension methods, so
 * a script calls each one on the object that is its first argument. Most entries bind the
 * BehaviorExtension statics directly. The three event registrations go through local wrappers
 * instead, which take a Lua handler and turn it into the runtime's handler type before forwarding.
 * RegisterCombatTypes runs the registration, after the behaviour runtime's own types.
 */
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/GlobalVariables.h"
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/SceneObject.h"
#include "platform/luabind/ContainerConvert.h"
#include "platform/luabind/Handler.h"
#include "src/combat/BaseSkillResult.h"
#include "src/combat/BehaviorData.h"
#include "src/combat/BehaviorExtension.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

namespace {

using E = BehaviorExtension;
using Tree = E::Tree;
using Globals = E::Globals;
using OneArgument = lua::Handler<void(Any)>;
using TwoArguments = lua::Handler<void(Any, Any)>;

// Lua handlers compare by their function, so unregistering with the same function removes the registration
// (and one made with the tree's own RegisterEvent).
void RegisterOnEvent(const Tree& tree, const std::string& eventName, const OneArgument& callback) {
    // A new EventHandler1 is built on each call, so a later unregistration cannot match by wrapper
    // object; it matches by the Lua function held inside.
    E::RegisterOnEvent(tree, eventName, bt::EventHandler1(callback));
}
// Two-argument handlers have their own script name, so the script chooses the number of arguments
// by the name it calls.
void RegisterOnEventTwo(const Tree& tree, const std::string& eventName, const TwoArguments& callback) {
    E::RegisterOnEventTwo(tree, eventName, bt::EventHandler2(callback));
}
void UnRegisterOnEvent(const Tree& tree, const std::string& eventName, const OneArgument& callback) {
    // Builds the same handler type as RegisterOnEvent, since the two must compare equal for the
    // registration to be found.
    E::UnRegisterOnEvent(tree, eventName, bt::EventHandler1(callback));
}

}  // namespace

void ReflectBehaviorExtension() {
    using Name = const std::string&;
    // SetVariableInt, SetVariableIntList and SetVariableFloat exist for both trees and global
    // sets, so a plain address would be ambiguous; each cast picks one, and both go under one
    // name, told apart by their first parameter. Adding an overload to another setter means
    // casting its entry too. The unqualified event functions are the wrappers above, not the
    // statics of E.
    reflection::StaticClass<E>("BehaviorExtension")
        .Extension("SetVariableSceneObject", &E::SetVariableSceneObject)
        .Extension("SetVariableSceneObjectList", &E::SetVariableSceneObjectList)
        .Extension("SetVariableEntityData", &E::SetVariableEntityData)
        .Extension("SetVariableEntityDataList", &E::SetVariableEntityDataList)
        .Extension("SetVariableString", &E::SetVariableString)
        .Extension("SetVariableStringList", &E::SetVariableStringList)
        .Extension("SetVariableInt", static_cast<void (*)(const Tree&, Name, std::int32_t)>(&E::SetVariableInt))
        .Extension("SetVariableInt", static_cast<void (*)(const Globals&, Name, std::int32_t)>(&E::SetVariableInt))
        .Extension("SetVariableIntList", static_cast<void (*)(const Tree&, Name, const std::vector<std::int32_t>&)>(
                                             &E::SetVariableIntList))
        .Extension("SetVariableIntList", static_cast<void (*)(const Globals&, Name, const std::vector<std::int32_t>&)>(
                                             &E::SetVariableIntList))
        .Extension("SetVariableFloat", static_cast<void (*)(const Tree&, Name, float)>(&E::SetVariableFloat))
        .Extension("SetVariableFloat", static_cast<void (*)(const Globals&, Name, float)>(&E::SetVariableFloat))
        .Extension("SetVariableBool", &E::SetVariableBool)
        .Extension("SetVariableUserData", &E::SetVariableUserData)
        .Extension("SetVariableBehaviorData", &E::SetVariableBehaviorData)
        .Extension("SetVariableBehaviorDataList", &E::SetVariableBehaviorDataList)
        .Extension("SetVariableVector3", &E::SetVariableVector3)
        .Extension("SetVariableSkillResultList", &E::SetVariableSkillResultList)
        .Extension("GetVariableInt", &E::GetVariableInt)
        .Extension("GetVariableBool", &E::GetVariableBool)
        .Extension("GetVariableVector3", &E::GetVariableVector3)
        .Extension("RegisterOnEvent", &RegisterOnEvent)
        .Extension("RegisterOnEventTwo", &RegisterOnEventTwo)
        .Extension("UnRegisterOnEvent", &UnRegisterOnEvent)
        .Extension("SendObjectEvent", &E::SendObjectEvent)
        .Extension("MergeVariables", &E::MergeVariables)
        .Extension("PauseBehaviorAllTrees", &E::PauseBehaviorAllTrees);
}

}  // namespace vornel::game
