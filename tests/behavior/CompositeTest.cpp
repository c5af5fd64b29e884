/*
 * Builds small trees of Probe leaves under composite and decorator nodes and checks both the final
 * status and how often each leaf was updated. P and Node assemble the JSON text, the case table
 * pairs each tree with a frame count and its expectations, and one parameterised test runs every
 * row. The update counts come from the journal lines the leaves write. A separate test measures in
 * frames how long Wait lasts at different time scales.
 */
#include <map>

#include "BehaviorTestSupport.h"
#include "platform/engine/Time.h"

namespace vornel::bt::test {
namespace {

// P("b", false, 1) describes a leaf that is Running once and then fails. The label is pasted in
// without escaping, so it must not contain quotes or backslashes.
std::string P(const std::string& label, bool succeed = true, int runFor = 0) {
    return R"({"type": "Probe", "variables": {"label": ")" + label + R"(", "succeed": )" + (succeed ? "true" : "false") +
           R"(, "runFor": )" + std::to_string(runFor) + "}}";
}

// The variables text must be a complete JSON object, such as {"count": 3}; when empty, the key is
// left out. No children gives an empty array.
std::string Node(const std::string& type, const std::vector<std::string>& children, const std::string& variables = "") {
    std::string json = R"({"type": ")" + type + "\"";
    if (!variables.empty()) json += R"(, "variables": )" + variables;
    json += R"(, "children": [)";
    for (std::size_t i = 0; i < children.size(); ++i) json += (i ? ", " : "") + children[i];
    return json + "]}";
}

struct Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::string root;
    int frames;
    TaskStatus status;  // Running: still running after the frames
    std::map<std::string, int> updates;  // per probe label
    std::vector<std::string> ended;      // probes whose End ran although they were not done (aborted)
};

class CompositeTest : public BehaviorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CompositeTest, StatusAndChildUpdates) {
    const Case& c = GetParam();
    auto tree = Tree(R"({"root": )" + c.root + "}");
    Frames(c.frames);
    // For a tree that is still running only that fact is checked; the execution status is compared
    // once it has finished.
    if (c.status == TaskStatus::Running) {
        EXPECT_TRUE(tree->IsRunning());
    } else {
        EXPECT_FALSE(tree->IsRunning());
        EXPECT_EQ(tree->ExecutionStatus(), c.status);
    }
    std::map<std::string, int> updates;
    for (const auto& line : Journal()) {
        // The label ends at the first dot, so labels must not contain one.
        auto dot = line.find('.');
        if (line.substr(dot + 1) == "Update") ++updates[line.substr(0, dot)];
    }
    // Indexing creates a 0 for a leaf that never wrote an update, so an expected 0 passes. Leaves
    // the case does not list are not checked.
    for (const auto& [label, n] : c.updates) EXPECT_EQ(updates[label], n) << label;
    for (const auto& label : c.ended) {
        bool found = false;
        for (const auto& line : Journal()) found = found || line == label + ".End";
        EXPECT_TRUE(found) << label << " was not ended";
    }
}

// A finished child lets its parent go on in the same frame: in SequenceWaitsForRunningChild, a is
// Running in frames 1 and 2 and succeeds in frame 3, where b is updated as well. A Parallel does
// not update a finished child again, so a has 2 updates while b needs 4. Repeater and the Until
// nodes run a finished child again only in the next frame, so a count of 3 takes three frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeTest,
    ::testing::Values(
        Case{"SequenceStopsAtFailure", Node("Sequence", {P("a"), P("b", false), P("c")}), 1, TaskStatus::Failure,
             {{"a", 1}, {"b", 1}, {"c", 0}}},
        Case{"SequenceWaitsForRunningChild", Node("Sequence", {P("a", true, 2), P("b")}), 3, TaskStatus::Success,
             {{"a", 3}, {"b", 1}}},
        Case{"EmptySequenceSucceeds", Node("Sequence", {}), 1, TaskStatus::Success, {}},
        Case{"SelectorStopsAtSuccess", Node("Selector", {P("a", false), P("b"), P("c")}), 1, TaskStatus::Success,
             {{"a", 1}, {"b", 1}, {"c", 0}}},
        Case{"SelectorFailsWhenAllFail", Node("Selector", {P("a", false), P("b", false)}), 1, TaskStatus::Failure,
             {{"a", 1}, {"b", 1}}},
        Case{"ParallelSucceedsWhenAllDid", Node("Parallel", {P("a", true, 1), P("b", true, 3)}), 4, TaskStatus::Success,
             {{"a", 2}, {"b", 4}}},
        Case{"ParallelFailsAndEndsTheOthers", Node("Parallel", {P("a", true, 5), P("b", false, 1)}), 2,
             TaskStatus::Failure, {{"a", 2}, {"b", 2}}, {"a"}},
        Case{"InverterTurnsSuccess", Node("Inverter", {P("a")}), 1, TaskStatus::Failure, {{"a", 1}}},
        Case{"InverterTurnsFailure", Node("Inverter", {P("a", false)}), 1, TaskStatus::Success, {{"a", 1}}},
        Case{"InverterKeepsRunning", Node("Inverter", {P("a", true, 3)}), 2, TaskStatus::Running, {{"a", 2}}},
        Case{"RepeaterRunsCountTimesOnePerTick", Node("Repeater", {P("a")}, R"({"count": 3})"), 2, TaskStatus::Running,
             {{"a", 2}}},
        Case{"RepeaterSucceedsAfterCount", Node("Repeater", {P("a")}, R"({"count": 3})"), 3, TaskStatus::Success,
             {{"a", 3}}},
        Case{"RepeaterIgnoresFailureByDefault", Node("Repeater", {P("a", false)}, R"({"count": 2})"), 2,
             TaskStatus::Success, {{"a", 2}}},
        Case{"RepeaterEndOnFailure", Node("Repeater", {P("a", false)}, R"({"count": 5, "endOnFailure": true})"), 1,
             TaskStatus::Failure, {{"a", 1}}},
        Case{"RepeaterZeroCountSkipsChild", Node("Repeater", {P("a")}, R"({"count": 0})"), 1, TaskStatus::Success,
             {{"a", 0}}},
        Case{"RepeaterForever", Node("Repeater", {P("a")}, R"({"repeatForever": true})"), 6, TaskStatus::Running,
             {{"a", 6}}},
        Case{"UntilSuccessRetriesEachTick", Node("UntilSuccess", {P("a", false)}), 4, TaskStatus::Running, {{"a", 4}}},
        Case{"UntilSuccessEnds", Node("UntilSuccess", {P("a", true, 1)}), 2, TaskStatus::Success, {{"a", 2}}},
        Case{"UntilFailureRetriesEachTick", Node("UntilFailure", {P("a")}), 4, TaskStatus::Running, {{"a", 4}}},
        Case{"UntilFailureEndsWithSuccess", Node("UntilFailure", {P("a", false)}), 1, TaskStatus::Success, {{"a", 1}}},
        Case{"NestedSelectorInSequence",
             Node("Sequence", {Node("Selector", {P("a", false), P("b", true, 1)}), P("c")}), 2, TaskStatus::Success,
             {{"a", 1}, {"b", 2}, {"c", 1}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

using WaitTest = BehaviorTest;

// The limit of 100 keeps a tree that never completes from hanging the test. A tree that is not
// running at the call gives 0.
int FramesUntilDone(BehaviorComponent& tree) {
    int n = 0;
    while (tree.IsRunning() && n < 100) {
        Engine::Current()->Step(0.1f);
        ++n;
    }
    return n;
}

TEST_F(WaitTest, WaitsScaledGameTime) {
    struct Row {
        float seconds;
        float timeScale;
        int frames;  // frames of 0.1 s until the tree completes; it starts in the first
    };
    // The first frame starts the wait, and each later one adds 0.1 s times the scale. 0.25 s at
    // scale 1 reads 0, 0.1, 0.2, 0.3 and ends in frame 4; at scale 0.5 it needs five steps of 0.05
    // s after the first, so 6 frames. 1 s at scale 2 takes five steps of 0.2 s, again 6.
    for (const Row& row : {Row{0, 1, 1}, Row{0.25f, 1, 4}, Row{0.25f, 0.5f, 6}, Row{1, 2, 6}}) {
        // Set before the tree exists, so that its first frame already runs at this scale.
        Time::SetTimeScale(row.timeScale);
        auto tree = Tree(R"({"root": {"type": "Wait", "variables": {"seconds": )" + std::to_string(row.seconds) + "}}}");
        EXPECT_EQ(FramesUntilDone(*tree), row.frames) << row.seconds << " s at scale " << row.timeScale;
        EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    }
    // The scale is static state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace vornel::bt::test
