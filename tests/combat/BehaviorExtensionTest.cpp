/*
 * Exercises the static helpers of BehaviorExtension, which read and write variables of a tree or
 * of the global set, carry events, merge one tree's variables into another and pause all trees.
 * The fixture takes a tree from the pool of PoolTest, so the asset's variables, such as hp and
 * targets, are present from the start. Setters find a variable by name and either update that same
 * object or add a new one, and several tests compare pointers to prove it. Tests that need a
 * running tree or one with other variables parse a small asset of their own.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedSceneObject.h"
#include "platform/behavior/SharedSceneObjectList.h"
#include "platform/behavior/SharedStringList.h"
#include "src/app/UserData.h"
#include "src/combat/BehaviorData.h"
#include "src/combat/BehaviorExtension.h"
#include "src/combat/DamageSkillResult.h"
#include "src/combat/SharedBehaviorData.h"
#include "src/combat/SharedBehaviorDataList.h"
#include "src/combat/SharedEntityData.h"
#include "src/combat/SharedEntityDataList.h"
#include "src/combat/SharedUserData.h"
#include "src/combat/ShareSkillResultList.h"
#include "tests/combat/CombatTestSupport.h"

namespace vornel::game::test {
namespace {

using E = BehaviorExtension;
using Tree = std::shared_ptr<bt::BehaviorComponent>;
using Ints = std::vector<std::int32_t>;

class ExtensionTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // The pool hands the tree out idle, so it does not run on its own during a test.
        tree = TreeOf(pool->GetAsset(kSkillKey));
    }
    // A tree that runs for `seconds` of game time, started.
    Tree Running(float seconds) {
        auto t = SceneObject::Create("npc")->AddComponent<bt::BehaviorComponent>();
        // The number is spliced into the JSON: 0.3f gives "seconds": 0.300000, and the three
        // closing braces end variables, root and the document.
        t->SetAsset(bt::TreeAsset::Parse(
            R"({"root": {"type": "Wait", "variables": {"seconds": )" + std::to_string(seconds) + "}}}", "wait.asset"));
        t->EnableBehavior();
        return t;
    }
    Tree tree;
};

TEST_F(ExtensionTest, EverySetterAddsAVariableOfItsKindHoldingTheValue) {
    auto object = SceneObject::Create("target");
    auto entity = std::make_shared<EntityData>();
    auto behavior = std::make_shared<BehaviorData>(asset, "attack", 2);
    auto result = std::make_shared<DamageSkillResult>();
    // One row for each setter: the kind expected of the new variable, the call that sets it, and a
    // check of the stored value.
    struct Case {
        const char* kind;
        std::function<void(const Tree&)> set;
        std::function<bool(const bt::SharedVariable&)> holds;
    };
    const std::vector<Case> cases = {
        {"SharedSceneObject", [&](const Tree& t) { E::SetVariableSceneObject(t, "v", object); },
         [&](const bt::SharedVariable& v) { return v.GetValue() == Any(object); }},
        {"SharedSceneObjectList", [&](const Tree& t) { E::SetVariableSceneObjectList(t, "v", {object, object}); },
         [&](const bt::SharedVariable& v) {
             // The same object was passed twice and both entries are kept. A variable of another
             // kind makes this cast to a reference throw, which fails the test.
             return dynamic_cast<const bt::SharedSceneObjectList&>(v).Value().size() == 2;
         }},
        {"SharedEntityData", [&](const Tree& t) { E::SetVariableEntityData(t, "v", entity); },
         [&](const bt::SharedVariable& v) { return v.GetValue() == Any(entity); }},
        {"SharedEntityDataList", [&](const Tree& t) { E::SetVariableEntityDataList(t, "v", {entity}); },
         [&](const bt::SharedVariable& v) {
             // Compares pointers, so the list must hold the very entity that was passed and not a
             // copy.
             return dynamic_cast<const SharedEntityDataList&>(v).Value() ==
                    std::vector<std::shared_ptr<EntityData>>{entity};
         }},
        {"SharedString", [](const Tree& t) { E::SetVariableString(t, "v", "fx"); },
         [](const bt::SharedVariable& v) { return v.GetValue() == Any("fx"); }},
        {"SharedStringList", [](const Tree& t) { E::SetVariableStringList(t, "v", {"a", "b"}); },
         [](const bt::SharedVariable& v) {
             return dynamic_cast<const bt::SharedStringList&>(v).Value() == std::vector<std::string>{"a", "b"};
         }},
        {"SharedInt", [](const Tree& t) { E::SetVariableInt(t, "v", 7); },
         [](const bt::SharedVariable& v) { return v.GetValue() == Any(7); }},
        {"SharedIntList", [](const Tree& t) { E::SetVariableIntList(t, "v", Ints{3, 1}); },
         [](const bt::SharedVariable& v) { return dynamic_cast<const bt::SharedIntList&>(v).Value() == Ints{3, 1}; }},
        {"SharedFloat", [](const Tree& t) { E::SetVariableFloat(t, "v", 1.5f); },
         [](const bt::SharedVariable& v) { return v.GetValue() == Any(1.5); }},
        {"SharedBool", [](const Tree& t) { E::SetVariableBool(t, "v", true); },
         [](const bt::SharedVariable& v) { return v.GetValue() == Any(true); }},
        {"SharedUserData", [](const Tree& t) { E::SetVariableUserData(t, "v", Any("payload")); },
         [](const bt::SharedVariable& v) {
             auto data = dynamic_cast<const SharedUserData&>(v).Value();
             // The payload is not stored bare but wrapped in a UserData record with the id 100.
             return data && data->id == 100 && data->value == Any("payload");
         }},
        {"SharedBehaviorData", [&](const Tree& t) { E::SetVariableBehaviorData(t, "v", behavior); },
         [&](const bt::SharedVariable& v) { return v.GetValue() == Any(behavior); }},
        {"SharedBehaviorDataList", [&](const Tree& t) { E::SetVariableBehaviorDataList(t, "v", {behavior}); },
         [&](const bt::SharedVariable& v) {
             return dynamic_cast<const SharedBehaviorDataList&>(v).Value() ==
                    std::vector<std::shared_ptr<BehaviorData>>{behavior};
         }},
        {"SharedVector3", [](const Tree& t) { E::SetVariableVector3(t, "v", 1, 2, 3); },
         [](const bt::SharedVariable& v) { return v.GetValue() == Any::Box(Vector3(1, 2, 3)); }},
        {"ShareSkillResultList", [&](const Tree& t) { E::SetVariableSkillResultList(t, "v", {result}); },
         [&](const bt::SharedVariable& v) {
             return dynamic_cast<const ShareSkillResultList&>(v).Value() ==
                    std::vector<std::shared_ptr<BaseSkillResult>>{result};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new holder for each row, so "v" does not exist yet and the setter has to add it. On a
        // shared tree the kind from the first row would stay in place.
        auto fresh = TreeOf(pool->GetAsset(kSkillKey));
        c.set(fresh);
        auto v = fresh->GetVariable("v");
        ASSERT_TRUE(v);
        // The kind is checked by two routes, the variable's own name for it and its reflected
        // type, and both must give the same text.
        EXPECT_EQ(v->KindName(), c.kind);
        EXPECT_EQ(v->Type()->Name(), c.kind);
        EXPECT_TRUE(c.holds(*v));
        c.set(nullptr);  // a missing tree is ignored
    }
}

TEST_F(ExtensionTest, SettingAnExistingVariableKeepsTheVariableItsTasksAreBoundTo) {
    // Held on to so that the checks below can tell an updated variable from one that was replaced
    // under the same name.
    auto hp = tree->GetVariable("hp");
    E::SetVariableInt(tree, "hp", 7);
    // A float fits an int variable and is converted: 9.0 is read back as 9, and the kind stays
    // SharedInt.
    E::SetVariableFloat(tree, "hp", 9.0f);
    EXPECT_EQ(tree->GetVariable("hp"), hp);
    EXPECT_EQ(hp->GetValue(), Any(9));
    E::SetVariableString(tree, "hp", "not a number");  // refused with a warning: the kinds do not fit
    EXPECT_EQ(hp->GetValue(), Any(9));
}

TEST_F(ExtensionTest, TheUserDataSetterAlwaysTagsAFreshRecordWith100) {
    auto tagged = std::make_shared<UserData>();
    tagged->id = 7;
    // The last value is itself a UserData. It is wrapped like the rest, so the outer record has id
    // 100 and its value is the record with id 7.
    for (const Any& value : {Any(), Any(5), Any("x"), Any(tagged)}) {
        SCOPED_TRACE(value.ToString());
        E::SetVariableUserData(tree, "user", value);
        auto data = tree->GetVariable<SharedUserData>("user")->Value();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->id, 100);
        EXPECT_EQ(data->value, value);
        // Reusing the record passed in would have overwritten the caller's own id with 100.
        EXPECT_NE(data, tagged);
    }
    EXPECT_EQ(tagged->id, 7);
}

TEST_F(ExtensionTest, ReadersGiveDefaultsForMissingVariablesAndRefuseOtherValues) {
    E::SetVariableVector3(tree, "aim", 1, 2, 3);
    E::SetVariableBool(tree, "flag", true);
    E::SetVariableString(tree, "text", "x");
    EXPECT_EQ(E::GetVariableInt(tree, "missing"), 0);
    // The variable exists but holds nothing, which counts the same as a missing one.
    EXPECT_EQ(E::GetVariableInt(tree, "gameObject"), 0);  // none
    EXPECT_EQ(E::GetVariableInt(nullptr, "hp"), 0);
    // A string is neither missing nor a number, so the reader throws instead of falling back to 0.
    EXPECT_THROW(E::GetVariableInt(tree, "text"), AnyError);
    EXPECT_TRUE(E::GetVariableBool(tree, "flag"));
    // hp holds 0 here and reads as false without an error, whereas the vector reader below throws
    // for the same variable.
    EXPECT_FALSE(E::GetVariableBool(tree, "hp"));
    EXPECT_FALSE(E::GetVariableBool(tree, "missing"));
    EXPECT_EQ(E::GetVariableVector3(tree, "aim"), Vector3(1, 2, 3));
    EXPECT_EQ(E::GetVariableVector3(tree, "missing"), Vector3::zero);
    EXPECT_THROW(E::GetVariableVector3(tree, "hp"), AnyError);
}

TEST_F(ExtensionTest, MergeCopiesOnlyTheVariablesBothTreesHave) {
    auto other = SceneObject::Create("other")->AddComponent<bt::BehaviorComponent>();
    // The variables stand in another order than in the first tree, so the merge can match them
    // only by name.
    other->SetAsset(bt::TreeAsset::Parse(R"({"variables": [
        {"name": "onlyOther", "kind": "SharedInt", "value": 5},
        {"name": "targets", "kind": "SharedIntList", "value": [9]},
        {"name": "hp", "kind": "SharedInt", "value": 30}]})",
                                         "other.asset"));
    E::SetVariableInt(tree, "onlyTree", 3);
    auto targets = tree->GetVariable("targets");
    // Values flow from the second tree into the first, so hp goes from 0 to 30 here and the source
    // keeps its own.
    E::MergeVariables(tree, other);
    EXPECT_EQ(E::GetVariableInt(tree, "hp"), 30);
    EXPECT_EQ(tree->GetVariable<bt::SharedIntList>("targets")->Value(), (Ints{9}));
    // Merging writes into the existing variable, so tasks bound to it see the new list.
    EXPECT_EQ(tree->GetVariable("targets"), targets);
    EXPECT_EQ(E::GetVariableInt(tree, "onlyTree"), 3);
    EXPECT_FALSE(tree->GetVariable("onlyOther"));
    // A copied list is the tree's own: changing the source afterwards leaves it alone.
    other->GetVariable<bt::SharedIntList>("targets")->MutableValue().push_back(1);
    EXPECT_EQ(tree->GetVariable<bt::SharedIntList>("targets")->Value(), (Ints{9}));
    EXPECT_EQ(E::GetVariableInt(other, "hp"), 30);
}

TEST_F(ExtensionTest, TreeEventsReachHandlersOfTheirArgumentCount) {
    std::vector<std::string> got;
    // The handlers are kept as named objects because unregistering needs the same handler that was
    // registered.
    bt::EventHandler1 one(this, [&](const Any& a) { got.push_back("one " + a.ToString()); });
    bt::EventHandler2 two(this,
                          [&](const Any& a, const Any& b) { got.push_back("two " + a.ToString() + b.ToString()); });
    E::RegisterOnEvent(tree, "Damage", one);
    E::RegisterOnEventTwo(tree, "Damage", two);
    E::SendObjectEvent(tree, "Damage", Any(5));
    // Two arguments reach only the handler that takes two, though both are registered under the
    // same event name.
    tree->SendEvent("Damage", Any(1), Any(2));
    E::UnRegisterOnEvent(tree, "Damage", one);
    E::SendObjectEvent(tree, "Damage", Any(6));
    // "two 12" is the arguments 1 and 2 written side by side. The 6 is missing because the only
    // handler left by then takes two arguments.
    EXPECT_EQ(got, (std::vector<std::string>{"one 5", "two 12"}));
    EXPECT_EQ(tree->EventHandlerCount("Damage"), 1u);
}

TEST_F(ExtensionTest, SendTreeEventCarriesItsArgumentOnlyWhenItHoldsAValue) {
    auto reporter = SceneObject::Create("npc")->AddComponent<bt::BehaviorComponent>();
    // Keeps the tree from starting before its handlers are registered; EnableBehavior starts it
    // below.
    reporter->SetStartWhenEnabled(false);
    // The three tasks send the same event with an argument that holds 7, with one that refers to
    // an empty variable, and with none at all. The last two must look alike to the receiver.
    reporter->SetAsset(bt::TreeAsset::Parse(R"({
      "variables": [{"name": "hp", "kind": "SharedInt", "value": 7}, {"name": "none", "kind": "SharedSceneObject"}],
      "root": {"type": "Sequence", "children": [
        {"type": "SendTreeEvent", "variables": {"eventName": "Done", "argument1": {"ref": "hp"}}},
        {"type": "SendTreeEvent", "variables": {"eventName": "Done", "argument1": {"ref": "none"}}},
        {"type": "SendTreeEvent", "variables": {"eventName": "Done"}}]}})",
                                            "report.asset"));
    std::vector<std::string> got;
    // Both handlers listen to the same event, and the one that runs shows whether an argument was
    // sent: the first writes "none", the second the argument itself.
    reporter->RegisterEvent("Done", bt::EventHandler0(this, [&] { got.push_back("none"); }));
    reporter->RegisterEvent("Done", bt::EventHandler1(this, [&](const Any& a) { got.push_back(a.ToString()); }));
    reporter->EnableBehavior();
    Frames(1);
    // One frame is enough for all three, as each send succeeds at once and the sequence goes
    // straight on to the next.
    EXPECT_EQ(got, (std::vector<std::string>{"7", "none", "none"}));
    EXPECT_EQ(reporter->ExecutionStatus(), bt::TaskStatus::Success);
}

TEST_F(ExtensionTest, GlobalSettersAddOrUpdateTheGlobalVariable) {
    auto globals = bt::GlobalVariables::Instance();
    E::SetVariableInt(globals, "round", 2);
    auto round = globals->GetVariable("round");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->KindName(), "SharedInt");
    E::SetVariableInt(globals, "round", 3);
    // The second set updates the same variable object, so anything already holding it sees the 3.
    EXPECT_EQ(globals->GetVariable("round"), round);
    EXPECT_EQ(round->GetValue(), Any(3));
    Ints ids{4, 8};
    E::SetVariableIntList(globals, "ids", ids);
    // Changing the caller's list afterwards must not reach the stored one, so the setter has to
    // keep a copy.
    ids.push_back(9);
    EXPECT_EQ(std::dynamic_pointer_cast<bt::SharedIntList>(globals->GetVariable("ids"))->Value(), (Ints{4, 8}));
    E::SetVariableFloat(globals, "speed", 0.5f);
    EXPECT_EQ(globals->GetVariable("speed")->GetValue(), Any(0.5));
    // An empty handle to the globals is ignored, just as the other setters ignore a missing tree,
    // so round stays at 3.
    E::SetVariableInt(E::Globals{}, "round", 9);
    EXPECT_EQ(round->GetValue(), Any(3));
}

TEST_F(ExtensionTest, PausingAllTreesHoldsThemInPlaceUntilResumed) {
    auto a = Running(0.3f);
    auto b = Running(0.3f);
    auto manager = bt::BehaviorManager::Instance();
    // Lets both trees enter their wait, so the pause catches them in the middle of a task.
    Frames(1);
    E::PauseBehaviorAllTrees(manager, true);
    EXPECT_TRUE(a->IsPaused());
    EXPECT_TRUE(b->IsPaused());
    // Paused trees stay in the manager's list and in their starting order, so resuming can find
    // them there.
    EXPECT_EQ(manager->Trees(), (std::vector<Tree>{a, b}));
    // The same number of frames completes the wait once the trees are resumed below, so it is the
    // pause that holds them here and not too short a run.
    Frames(10);
    EXPECT_TRUE(a->IsPaused());
    E::PauseBehaviorAllTrees(manager, false);
    EXPECT_TRUE(a->IsRunning());
    EXPECT_TRUE(b->IsRunning());
    Frames(10);
    EXPECT_EQ(a->ExecutionStatus(), bt::TaskStatus::Success);
    EXPECT_EQ(b->ExecutionStatus(), bt::TaskStatus::Success);
    // A missing manager is ignored; the call only has to return without failing.
    E::PauseBehaviorAllTrees(nullptr, true);
}

}  // namespace
}  // namespace vornel::game::test
