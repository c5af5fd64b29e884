#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/EventCallback.h"
#include "platform/core/Any.h"
#include "platform/core/Vector3.h"

namespace vornel {
class SceneObject;
}

namespace vornel::bt {
class BehaviorComponent;
class BehaviorManager;
class GlobalVariables;
}  // namespace vornel::bt

namespace vornel::game {

class BaseSkillResult;
class BehaviorData;
class EntityData;

// Operations scripts call as methods of a behaviour tree, of the global variable set and of the tree
// scheduler. Every setter wraps its value in a new variable of the stated kind and sets the tree's variable
// of that name through the runtime (copying the value into an existing variable, adding one otherwise); list
// setters copy the given items into a new list. A null tree, set or scheduler does nothing (readers give the
// type's default).
class BehaviorExtension {
public:
    using Tree = std::shared_ptr<bt::BehaviorComponent>;
    using Globals = std::shared_ptr<bt::GlobalVariables>;

    static void SetVariableSceneObject(const Tree& tree, const std::string& name,
                                       const std::shared_ptr<SceneObject>& value);
    static void SetVariableSceneObjectList(const Tree& tree, const std::string& name,
                                           const std::vector<std::shared_ptr<SceneObject>>& value);
    static void SetVariableEntityData(const Tree& tree, const std::string& name,
                                      const std::shared_ptr<EntityData>& value);
    static void SetVariableEntityDataList(const Tree& tree, const std::string& name,
                                          const std::vector<std::shared_ptr<EntityData>>& value);
    static void SetVariableString(const Tree& tree, const std::string& name, const std::string& value);
    static void SetVariableStringList(const Tree& tree, const std::string& name,
                                      const std::vector<std::string>& value);
    static void SetVariableInt(const Tree& tree, const std::string& name, std::int32_t value);
    static void SetVariableIntList(const Tree& tree, const std::string& name, const std::vector<std::int32_t>& value);
    static void SetVariableFloat(const Tree& tree, const std::string& name, float value);
    static void SetVariableBool(const Tree& tree, const std::string& name, bool value);
    // A new UserData whose `id` is 100 and whose `value` is the argument.
    static void SetVariableUserData(const Tree& tree, const std::string& name, const Any& value);
    static void SetVariableBehaviorData(const Tree& tree, const std::string& name,
                                        const std::shared_ptr<BehaviorData>& value);
    static void SetVariableBehaviorDataList(const Tree& tree, const std::string& name,
                                            const std::vector<std::shared_ptr<BehaviorData>>& value);
    static void SetVariableVector3(const Tree& tree, const std::string& name, float x, float y, float z);
    static void SetVariableSkillResultList(const Tree& tree, const std::string& name,
                                           const std::vector<std::shared_ptr<BaseSkillResult>>& value);

    // The variable's value read as an int (0 when it is missing or none); throws AnyError for a value that is
    // not an integer.
    static std::int32_t GetVariableInt(const Tree& tree, const std::string& name);
    // The value of the tree's bool variable; false when there is no bool variable of that name.
    static bool GetVariableBool(const Tree& tree, const std::string& name);
    // The variable's value read as a 3-vector (zero when missing or none); throws AnyError for another value.
    static Vector3 GetVariableVector3(const Tree& tree, const std::string& name);

    // Tree events: one-argument and two-argument handlers of the named event.
    static void RegisterOnEvent(const Tree& tree, const std::string& eventName, const bt::EventHandler1& callback);
    static void RegisterOnEventTwo(const Tree& tree, const std::string& eventName, const bt::EventHandler2& callback);
    static void UnRegisterOnEvent(const Tree& tree, const std::string& eventName, const bt::EventHandler1& callback);
    static void SendObjectEvent(const Tree& tree, const std::string& eventName, const Any& value);

    // For each variable of `tobt`, in its order, that `bt` also has: copies its value into `bt`'s variable.
    static void MergeVariables(const Tree& bt, const Tree& tobt);

    // The global variable of that name gets the value (an existing one takes it, else one of the value's kind
    // is added).
    static void SetVariableInt(const Globals& globals, const std::string& name, std::int32_t value);
    static void SetVariableIntList(const Globals& globals, const std::string& name,
                                   const std::vector<std::int32_t>& value);
    static void SetVariableFloat(const Globals& globals, const std::string& name, float value);

    // Pauses every tree the scheduler runs (true) or resumes them (false), in the scheduler's order. A paused
    // tree keeps its place in the run and in the scheduler, so resuming finds it again.
    static void PauseBehaviorAllTrees(const std::shared_ptr<bt::BehaviorManager>& manager, bool pause);
};

}  // namespace vornel::game
