/*
 * Checks how JSON text becomes a tree asset and how a live tree is built from it. Asset parses a
 * text under a given source name and throws ContentError when the content is wrong; Tree goes
 * further and makes the tasks with their variables bound. After a full example and an empty
 * document comes a table of faulty texts, each with the pieces its message must contain. The
 * remaining tests cover the nesting limits, loading through the content root, and recognizing an
 * asset held in an Any.
 */
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "BehaviorTestSupport.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedVector3.h"
#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"

namespace vornel::bt::test {
namespace {

using TreeAssetTest = BehaviorTest;

// Shared by the reading and the building test. It shows four ways to fill a task variable: a bare
// literal, a value wrapper, a kind and value pair, and a ref to a tree variable. gameObject has a
// kind but no value, so it stays unset.
constexpr const char* kSkill = R"({
  // comments are allowed
  "behaviorName": "Skill01",
  "variables": [
    {"name": "gameObject", "kind": "SharedSceneObject"},
    {"name": "TargetID", "kind": "SharedInt", "value": -1},
    {"name": "Path", "kind": "SharedVector3", "value": [1, 2, 3]},
    {"name": "Ids", "kind": "SharedIntList", "value": [4, 8]}
  ],
  "root": {
    "type": "Sequence",
    "children": [
      {"type": "Probe", "name": "first", "variables": {"label": "a", "counter": {"ref": "TargetID"}}},
      {"type": "Probe", "variables": {"label": {"value": "b"}, "runFor": {"kind": "SharedInt", "value": 2}}}
    ]
  }
})";

TEST_F(TreeAssetTest, ReadsNameVariablesInOrderAndTasks) {
    auto asset = Asset(kSkill, "Assets/Game/BuildResources/behavior/Skill01.asset");
    EXPECT_EQ(asset->Name(), "Skill01");
    EXPECT_EQ(asset->BehaviorName(), "Skill01");
    EXPECT_EQ(asset->VariableNames(), (std::vector<std::string>{"gameObject", "TargetID", "Path", "Ids"}));
    EXPECT_FALSE(asset->Variables()[0]->HasValue());
    EXPECT_EQ(asset->Variables()[1]->GetValue(), Any(-1));
    // Variables() gives base pointers, so the typed value needs a cast. A wrong kind gives null,
    // and the assert then ends the test before the pointer is used.
    auto path = std::dynamic_pointer_cast<const SharedVector3>(asset->Variables()[2]);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->Value(), Vector3(1, 2, 3));
    auto ids = std::dynamic_pointer_cast<const SharedIntList>(asset->Variables()[3]);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->Value(), (std::vector<std::int32_t>{4, 8}));

    ASSERT_NE(asset->Root(), nullptr);
    // The sequence counts as well: 1 + 2 probes.
    EXPECT_EQ(asset->TaskCount(), 3);
    const TaskDescription& first = asset->Root()->children[0];
    EXPECT_EQ(first.name, "first");
    // Paths number the children from 0, so the first child of the root is root.0. Error messages
    // name tasks by the same paths.
    EXPECT_EQ(first.path, "root.0");
    ASSERT_EQ(first.bindings.size(), 2u);
    EXPECT_EQ(first.bindings[1].origin, TaskVariableSlot::Origin::Tree);
    // A binding to a tree variable carries the name of that variable, not counter, which is the
    // task's own name for the slot.
    EXPECT_EQ(first.bindings[1].name, "TargetID");
}

TEST_F(TreeAssetTest, BuiltTreeUsesLiteralsDefaultsAndBindings) {
    auto tree = Tree(kSkill, "npc", false);
    Task* first = tree->FindTask("first");
    // This probe has no name in the JSON, so it is reached by its position instead.
    Task* second = tree->RootTask()->Children()[1];
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetVariable("label")->GetValue(), Any("a"));
    EXPECT_EQ(second->GetVariable("label")->GetValue(), Any("b"));
    EXPECT_EQ(second->GetVariable("runFor")->GetValue(), Any(2));
    EXPECT_EQ(second->GetVariable("succeed")->GetValue(), Any(true));  // declared default
    // Compares pointers: the slot holds the tree's own variable and not a copy, so a write on one
    // side is seen on the other.
    EXPECT_EQ(first->GetVariable("counter"), tree->GetVariable("TargetID"));
    EXPECT_EQ(first->FindVariable("counter")->GetOrigin(), TaskVariableSlot::Origin::Tree);
}

TEST_F(TreeAssetTest, EmptyAssetHasNoTasksAndCompletesAtOnce) {
    auto tree = Tree("{}");
    EXPECT_EQ(tree->GetAsset()->TaskCount(), 0);
    // A tree without a root still begins a run when enabled; it takes the first tick to complete
    // it, with Success.
    EXPECT_TRUE(tree->IsRunning());
    Frames(1);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
}

struct BadAsset {
    const char* json;
    std::vector<std::string> expected;  // every piece must appear in the message
};

// TEST_P needs a fixture that also derives from WithParamInterface, so these cases cannot use the
// plain alias above.
class TreeAssetErrorTest : public BehaviorTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(TreeAssetErrorTest, NamesFileTaskAndField) {
    try {
        Asset(GetParam().json, "bad.asset");
        // Reached just when no error was thrown. FAIL records the failure and returns from the
        // test.
        FAIL() << "no error for " << GetParam().json;
    } catch (const ContentError& e) {
        std::string message = e.what();
        // rfind with position 0 can match at the start alone, so this asks that the message begins
        // with the source name.
        EXPECT_EQ(message.rfind("bad.asset: ", 0), 0u) << message;
        for (const auto& piece : GetParam().expected) EXPECT_NE(message.find(piece), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeAssetErrorTest,
    ::testing::Values(
        BadAsset{R"({"root": )", {"invalid JSON at offset"}},
        BadAsset{R"([])", {"must be a JSON object"}},
        BadAsset{R"({"behaviour": "x"})", {"unknown key 'behaviour'"}},
        BadAsset{R"({"variables": [{"kind": "SharedInt"}]})", {"tree variable #0", "'name'"}},
        BadAsset{R"({"variables": [{"name": "a", "kind": "SharedNope"}]})", {"tree variable 'a'", "unknown kind 'SharedNope'"}},
        BadAsset{R"({"variables": [{"name": "a", "kind": "SharedInt"}, {"name": "a", "kind": "SharedInt"}]})",
                 {"tree variable 'a'", "declared twice"}},
        BadAsset{R"({"variables": [{"name": "a", "kind": "SharedInt", "value": "seven"}]})",
                 {"tree variable 'a'", "SharedInt cannot hold a string"}},
        BadAsset{R"({"variables": [{"name": "a", "kind": "SharedInt", "value": 1.5}]})", {"tree variable 'a'"}},
        BadAsset{R"({"variables": [{"name": "v", "kind": "SharedVector3", "value": [1, 2]}]})", {"tree variable 'v'", "[x, y, z]"}},
        BadAsset{R"({"root": {"children": []}})", {"task at root", "'type'"}},
        BadAsset{R"({"root": {"type": "Jump"}})", {"task at root", "unknown task type 'Jump'"}},
        BadAsset{R"({"root": {"type": "Sequence", "children": [{"type": "Probe", "variables": {"lable": 1}}]}})",
                 {"task 'Probe' (root.0)", "no variable 'lable'"}},
        BadAsset{R"({"root": {"type": "Probe", "variables": {"runFor": "long"}}})",
                 {"task 'Probe' (root)", "variable 'runFor'", "SharedInt cannot hold a string"}},
        BadAsset{R"({"root": {"type": "Probe", "variables": {"runFor": {"ref": "missing"}}}})",
                 {"variable 'runFor'", "no tree variable 'missing'"}},
        BadAsset{R"({"variables": [{"name": "f", "kind": "SharedFloat"}],
                     "root": {"type": "Probe", "variables": {"runFor": {"ref": "f"}}}})",
                 {"variable 'runFor'", "takes a SharedInt, tree variable 'f' is a SharedFloat"}},
        BadAsset{R"({"root": {"type": "Probe", "variables": {"runFor": {"kind": "SharedString", "value": "x"}}}})",
                 {"variable 'runFor'", "takes a SharedInt, not a SharedString"}},
        BadAsset{R"({"root": {"type": "AssignVariable", "variables": {"value": [1, 2]}}})",
                 {"task 'AssignVariable' (root)", "variable 'value'", "takes any kind"}},
        BadAsset{R"({"root": {"type": "Inverter"}})", {"task 'Inverter' (root)", "takes exactly 1 child, has 0"}},
        BadAsset{R"({"root": {"type": "Probe", "children": [{"type": "Probe"}]}})",
                 {"task 'Probe' (root)", "takes no children, has 1"}},
        BadAsset{R"({"root": {"type": "Probe", "color": 1}})", {"task 'Probe' (root)", "unknown key 'color'"}},
        // Names with an embedded NUL are not cut short into other names.
        BadAsset{R"({"behaviorName\u0000x": "a"})", {"unknown key 'behaviorName"}},
        BadAsset{R"({"root": {"type": "Probe", "variables": {"runFor": {"ref\u0000": "runFor"}}}})",
                 {"variable 'runFor'", "SharedInt cannot hold an object"}}));

// A count of 0 gives an empty string, which TaskChain relies on for a depth of 1.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// An asset whose root task is `depth` tasks deep: inverters down to one probe.
std::string TaskChain(int depth) {
    // The probe is the last level, so there is one inverter fewer than the depth. A depth of 3
    // gives two openings, the probe and two closings.
    return R"({"root": )" + Repeat(R"({"type": "Inverter", "children": [)", depth - 1) + R"({"type": "Probe"})" +
           Repeat("]}", depth - 1) + "}";
}

TEST_F(TreeAssetTest, DeepNestingIsAContentErrorNotACrash) {
    // Far beyond the limit, so that code recursing once per level without a check would be likely
    // to run out of stack.
    constexpr int kDeep = 100000;
    struct Case {
        std::string json;
        const char* message;
    };
    // The second case is a single level too deep and so fixes the exact limit. The third nests
    // plain values instead of tasks, which has its own message. In the last, the root is an array,
    // and that is reported rather than the depth.
    const Case cases[] = {
        {TaskChain(kDeep), "tasks nested deeper than 1000 levels"},
        {TaskChain(TreeAsset::kMaxDepth + 1), "tasks nested deeper than 1000 levels"},
        {R"({"variables": [{"name": "a", "kind": "SharedIntList", "value": )" + Repeat("[", kDeep) + Repeat("]", kDeep) +
             "}]}",
         "values nested deeper than 1000 levels"},
        {R"({"root": )" + Repeat("[", kDeep) + Repeat("]", kDeep) + "}", "task at root: must be an object"},
    };
    for (const auto& c : cases) {
        try {
            Asset(c.json);
            // ADD_FAILURE does not return, so the remaining cases still run. The text is cut to 80
            // characters because the whole of it can be several hundred thousand long or more.
            ADD_FAILURE() << "no error for " << c.json.substr(0, 80);
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The limit itself is still allowed: kMaxDepth tasks load, and one more fails above.
    EXPECT_EQ(Asset(TaskChain(TreeAsset::kMaxDepth))->TaskCount(), TreeAsset::kMaxDepth);
}

TEST_F(TreeAssetTest, LoadsThroughTheContentRoot) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    auto folder = std::filesystem::temp_directory_path() / ("vornel_bt_" + std::to_string(::getpid()));
    std::string assetName = "Assets/Game/BuildResources/behavior/Patrol.asset";
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(folder.string(), assetName), R"({"behaviorName": "Patrol"})"));
    Application::SetContentPath(folder.string());
    auto asset = LoadTreeAsset(assetName);
    EXPECT_EQ(asset->BehaviorName(), "Patrol");
    EXPECT_EQ(asset->Name(), "Patrol");
    // Source keeps the name that was asked for, relative to the content root, while Name is the
    // bare file name without its extension.
    EXPECT_EQ(asset->Source(), assetName);
    try {
        LoadTreeAsset("Assets/Game/BuildResources/behavior/Missing.asset");
        ADD_FAILURE() << "missing file loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.asset: tree asset file not found"), std::string::npos);
    }
    // The content path is static, so it is reset before the folder goes; otherwise later tests
    // would look for content in a removed folder.
    Application::Reset();
    std::filesystem::remove_all(folder);
}

TEST_F(TreeAssetTest, TreeAssetIsOneCheckInAnAnySlot) {
    Any slot(Asset("{}"));
    EXPECT_TRUE(slot.Is<TreeAsset>());
    // The check goes by the type of the object held: a scene object is an object too, but not a
    // TreeAsset.
    EXPECT_FALSE(Any(SceneObject::Create("x")).Is<TreeAsset>());
    EXPECT_EQ(slot.AsObject()->Type()->Name(), "TreeAsset");
}

}  // namespace
}  // namespace vornel::bt::test
