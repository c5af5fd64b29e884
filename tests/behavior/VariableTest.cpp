/*
 * Checks the shared variables through which tasks, trees and outside code pass values to each
 * other: binding, copying, cloning, unset values and globals. Most tests build a tree from JSON,
 * run it for a frame, and judge it by its execution status and the values left in its variables.
 * Loot, its two variable kinds and the CountLoot task show how game code adds its own types; the
 * fixture registers them before the first test that needs them.
 */
#include "BehaviorTestSupport.h"
#include "platform/behavior/Conditional.h"
#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedSceneObject.h"
#include "platform/behavior/SharedSceneObjectList.h"
#include "platform/behavior/SharedStringList.h"
#include "platform/behavior/SharedVector3.h"
#include "platform/behavior/TaskReflection.h"
#include "platform/behavior/VariableKindRegistry.h"

namespace vornel::bt::test {

// A game record and its two variable kinds, registered the way game code does it.
class Loot final : public Object {
public:
    // Looked up by C++ type, so it depends on the fixture having described Loot to the type
    // registry first.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Loot>(); }
    std::string name;
    // Stays at 1 when the JSON gives no count, which the sum in GameKindsAndTasksPlugIn relies on.
    std::int32_t count = 1;
    std::vector<std::string> tags;
};

// Passes itself to SharedValue together with the type it stores. The value is a pointer, so it can
// be null, and readers have to allow for that.
class SharedLoot final : public SharedValue<SharedLoot, std::shared_ptr<Loot>> {
public:
    // The text that a JSON variable gives as its kind to get this class.
    static constexpr const char* kKind = "SharedLoot";
    using SharedValue::SharedValue;
};

class SharedLootList final : public SharedValue<SharedLootList, std::vector<std::shared_ptr<Loot>>> {
public:
    static constexpr const char* kKind = "SharedLootList";
    using SharedValue::SharedValue;
};

// A game task: adds up the counts of a loot list into `total`; fails without a list.
class CountLoot final : public Conditional {
public:
    // The name given here is the key the JSON uses for the slot. items has no default, so it has
    // no value unless the asset supplies one; total starts at 0. VariableNames is expected to list
    // the two in this order.
    TaskVar<SharedLootList> items{this, "items"};
    TaskVar<SharedInt> total{this, "total", 0};

    TaskStatus OnUpdate() override {
        if (!items.HasValue()) return TaskStatus::Failure;
        int sum = 0;
        // A null entry adds 0 instead of being dereferenced. An empty list is not a failure: it
        // gives a total of 0.
        for (const auto& loot : items.Value()) sum += loot ? loot->count : 0;
        // When total is bound to a tree variable, this writes to that variable.
        total.SetValue(sum);
        return TaskStatus::Success;
    }
};

namespace {

class VariableTest : public BehaviorTest {
protected:
    void SetUp() override {
        BehaviorTest::SetUp();
        // CountLoot stands for the whole group: everything below is registered together, once per
        // process, since the registries outlive a single test.
        if (TaskRegistry::Instance().Has("CountLoot")) return;
        // The field names given here are the keys that JSON may use in a Loot value; any other
        // key, such as colour, is a content error.
        TypeBuilder<Loot>("Loot").Constructor<>().Field("name", &Loot::name).Field("count", &Loot::count).Field(
            "tags", &Loot::tags);
        ReflectSharedValue<SharedLoot>();
        ReflectSharedValue<SharedLootList>();
        VariableKindRegistry::Instance().Register<SharedLoot>();
        VariableKindRegistry::Instance().Register<SharedLootList>();
        TaskRegistry::Instance().Register<CountLoot>("CountLoot");
        ReflectTask<CountLoot>("CountLoot");
    }
};

TEST_F(VariableTest, TaskWritesReachTheTreeVariableAndOtherTasks) {
    auto tree = Tree(R"({
      "variables": [{"name": "target", "kind": "SharedInt", "value": 0}, {"name": "hits", "kind": "SharedInt"}],
      "root": {"type": "Sequence", "children": [
        {"type": "AssignVariable", "variables": {"variable": {"ref": "target"}, "value": 5}},
        {"type": "CompareInt", "variables": {"integer1": {"ref": "target"}, "integer2": 5}},
        {"type": "Probe", "variables": {"counter": {"ref": "hits"}}},
        {"type": "Probe", "variables": {"counter": {"ref": "hits"}}}]}})");
    // One frame runs the whole sequence: 5 is written to target, the compare reads the same
    // variable and succeeds, and the two probes add 1 each to hits, which had no value before.
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree->GetVariable("target")->GetValue(), Any(5));
    EXPECT_EQ(tree->GetVariable("hits")->GetValue(), Any(2));
}

TEST_F(VariableTest, ValuesSetFromOutsideReachBoundTasks) {
    auto tree = Tree(R"({
      "variables": [{"name": "limit", "kind": "SharedInt", "value": 1}],
      "root": {"type": "CompareInt", "variables": {"integer1": {"ref": "limit"}, "integer2": 3}}})",
                     "npc", false);
    // Set before the run begins, so the compare sees 3 against 3; with the asset's own 1 it would
    // not match.
    EXPECT_TRUE(tree->SetVariableValue("limit", 3));
    tree->EnableBehavior();
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    // Kept so that the check below can compare the variable object itself and not just its value.
    auto limit = tree->GetVariable("limit");
    EXPECT_TRUE(tree->SetVariable("limit", std::make_shared<SharedInt>(4)));
    EXPECT_EQ(tree->GetVariable("limit"), limit);  // the value is copied; bindings stay
    tree->EnableBehavior();
    // The finished tree needed another EnableBehavior to run again. It now compares 4 with 3 and
    // fails, so the new value has reached the task's slot.
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Failure);
}

TEST_F(VariableTest, SetVariableByNameRules) {
    LogCapture log;
    auto tree = Tree(R"({"variables": [{"name": "speed", "kind": "SharedFloat", "value": 1.5},
                                       {"name": "id", "kind": "SharedInt", "value": 7}]})",
                     "npc", false);
    EXPECT_TRUE(tree->SetVariable("speed", std::make_shared<SharedInt>(3)));  // an int fits a float
    EXPECT_EQ(tree->GetVariable<SharedFloat>("speed")->Value(), 3.0f);

    EXPECT_FALSE(tree->SetVariable("id", std::make_shared<SharedString>("seven")));
    EXPECT_EQ(tree->GetVariable("id")->GetValue(), Any(7));
    EXPECT_TRUE(log.Contains("variable 'id' is a SharedInt"));
    // Three more refusals: a text for an int, a name that does not exist, and a null variable.
    // SetVariableValue does not add a missing name, unlike SetVariable with extra below.
    EXPECT_FALSE(tree->SetVariableValue("id", "seven"));
    EXPECT_FALSE(tree->SetVariableValue("nothing", 1));
    EXPECT_FALSE(tree->SetVariable("id", nullptr));

    auto given = std::make_shared<SharedIntList>(std::vector<std::int32_t>{1, 2});
    EXPECT_TRUE(tree->SetVariable("extra", given));  // a new name adds a copy at the end
    // Changes the caller's list after the call; the tree's copy must still hold 1 and 2.
    given->MutableValue().push_back(3);
    auto extra = tree->GetVariable<SharedIntList>("extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->Name(), "extra");
    EXPECT_EQ(extra->Value(), (std::vector<std::int32_t>{1, 2}));
    std::vector<std::string> names;
    for (const auto& v : tree->GetAllVariables()) names.push_back(v->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"speed", "id", "extra"}));
}

TEST_F(VariableTest, CopyFromAndClone) {
    SharedIntList a(std::vector<std::int32_t>{1, 2});
    SharedIntList b;
    EXPECT_TRUE(b.CopyFrom(a));
    a.MutableValue().push_back(3);
    EXPECT_EQ(b.Value(), (std::vector<std::int32_t>{1, 2}));  // lists are copied, not shared

    SharedFloat f(2.5f);
    SharedInt i(9);
    EXPECT_TRUE(f.CopyFrom(i));
    EXPECT_EQ(f.Value(), 9.0f);
    EXPECT_FALSE(i.CopyFrom(SharedFloat(0.5f)));  // no integer for 0.5
    // A refused copy leaves the target as it was.
    EXPECT_EQ(i.Value(), 9);
    EXPECT_FALSE(i.CopyFrom(SharedString("x")));
    EXPECT_TRUE(i.CopyFrom(SharedInt()));  // none copies as none
    EXPECT_FALSE(i.HasValue());
    // An unset int reads as 0, so HasValue is what tells it from a real 0.
    EXPECT_EQ(i.Value(), 0);

    SharedString s("hello");
    s.SetName("greeting");
    // The clone takes the name and the kind along with the value, and changes made to the original
    // afterwards do not reach it.
    auto c = s.Clone();
    EXPECT_EQ(c->Name(), "greeting");
    EXPECT_EQ(c->KindName(), "SharedString");
    s.Set("bye");
    EXPECT_EQ(c->GetValue(), Any("hello"));
}

TEST_F(VariableTest, SceneObjectVariablesDoNotKeepObjectsAlive) {
    auto object = SceneObject::Create("target");
    SharedSceneObject one(object);
    SharedSceneObjectList many(std::vector<std::shared_ptr<SceneObject>>{object, SceneObject::Create("other")});
    EXPECT_EQ(one.Get(), object);
    EXPECT_EQ(one.GetValue(), Any(object));
    // The local pointer still holds the object here, so the variables cannot be going by an
    // expired pointer alone: a destroyed object counts as no value even while it is still in
    // memory.
    SceneObject::DestroyImmediate(object);
    EXPECT_FALSE(one.HasValue());
    EXPECT_TRUE(one.GetValue().IsNone());
    EXPECT_EQ(one.Get(), nullptr);
    // The list keeps its length; the entry of the destroyed object stays in place and turns null.
    EXPECT_TRUE(many.Value()[0].IsNull());
    EXPECT_FALSE(many.Value()[1].IsNull());
}

TEST_F(VariableTest, NoneAndMissingVariables) {
    auto tree = Tree(R"({
      "variables": [{"name": "unset", "kind": "SharedInt"}, {"name": "where", "kind": "SharedVector3",
                     "value": {"x": 1, "z": 2}}],
      "root": {"type": "AssignVariable", "variables": {"variable": {"ref": "unset"}, "value": null}}})");
    auto unset = tree->GetVariable<SharedInt>("unset");
    EXPECT_FALSE(unset->HasValue());
    EXPECT_TRUE(unset->GetValue().IsNone());
    // Vectors can also be written as an object, and a component left out, here y, becomes 0.
    EXPECT_EQ(tree->GetVariable<SharedVector3>("where")->Value(), Vector3(1, 0, 2));
    // A null in the JSON leaves the slot missing, so the task has no source variable at all.
    EXPECT_TRUE(tree->RootTask()->FindVariable("value")->IsMissing());
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Failure);  // nothing to copy from
}

TEST_F(VariableTest, GameKindsAndTasksPlugIn) {
    auto tree = Tree(R"({
      "variables": [
        {"name": "drop", "kind": "SharedLoot", "value": {"name": "gem", "count": 3, "tags": ["rare"]}},
        {"name": "bag", "kind": "SharedLootList", "value": [{"name": "a"}, {"name": "b", "count": 4}]},
        {"name": "sum", "kind": "SharedInt"}],
      "root": {"type": "CountLoot", "variables": {"items": {"ref": "bag"}, "total": {"ref": "sum"}}}})");
    auto drop = tree->GetVariable<SharedLoot>("drop");
    ASSERT_TRUE(drop && drop->Value());
    EXPECT_EQ(drop->Value()->name, "gem");
    EXPECT_EQ(drop->Value()->tags, (std::vector<std::string>{"rare"}));
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    // 1 + 4: the first loot gives no count and keeps the default of 1.
    EXPECT_EQ(tree->GetVariable("sum")->GetValue(), Any(5));
    EXPECT_EQ(TaskRegistry::Instance().VariableNames("CountLoot"), (std::vector<std::string>{"items", "total"}));

    try {
        Asset(R"({"variables": [{"name": "drop", "kind": "SharedLoot", "value": {"colour": "red"}}]})", "loot.asset");
        ADD_FAILURE() << "unknown record field accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'Loot' has no field 'colour'"), std::string::npos) << e.what();
    }
    // Without a binding items has no value, so the task takes its Failure path and does not add
    // anything up.
    auto empty = Tree(R"({"root": {"type": "CountLoot"}})");
    Frames(1);
    EXPECT_EQ(empty->ExecutionStatus(), TaskStatus::Failure);
}

TEST_F(VariableTest, GlobalVariablesAreSharedByEveryTree) {
    auto& globals = *GlobalVariables::Instance();
    EXPECT_TRUE(globals.SetVariable("bonus", std::make_shared<SharedInt>(10)));
    const char* json = R"({"root": {"type": "Sequence", "children": [
        {"type": "AddInt", "variables": {"variable": {"global": "score"}, "amount": {"global": "bonus"}}}]}})";
    auto a = Tree(json, "a");
    auto b = Tree(json, "b");
    auto score = globals.GetVariable("score");
    ASSERT_TRUE(score);  // made by the first binding, of the task variable's kind
    EXPECT_EQ(score->KindName(), "SharedInt");
    Frames(1);
    // Both trees add the bonus in the same frame: 10 + 10, counted from a score that had no value
    // set.
    EXPECT_EQ(score->GetValue(), Any(20));
    EXPECT_TRUE(globals.SetVariableValue("bonus", 1));
    // Just a runs again; b has completed and stays idle, so the score grows by a single bonus of
    // 1, from 20 to 21.
    a->EnableBehavior();
    Frames(1);
    EXPECT_EQ(score->GetValue(), Any(21));
    // bonus and score: the second tree bound to the existing score and did not add another.
    EXPECT_EQ(globals.GetAllVariables().size(), 2u);
}

}  // namespace
}  // namespace vornel::bt::test
