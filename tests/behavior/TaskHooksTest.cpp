/*
 * Pins down the order in which a tree calls its tasks' hooks: Awake, Start, Update, End, Complete
 * and Reset. The probes write each call to the journal, and the tests take the journal after every
 * step, so the next comparison sees just the new lines. Trees are run to completion, stopped,
 * restarted, given another asset or destroyed. The tests also check which values a reset puts back
 * and which it leaves alone.
 */
#include "BehaviorTestSupport.h"

namespace vornel::bt::test {
namespace {

using TaskHooksTest = BehaviorTest;
using Lines = std::vector<std::string>;

// With runFor 1, a is still running after its first update and succeeds on the second. b succeeds
// on its first update, so a whole run takes two frames.
constexpr const char* kTwoSteps = R"({
  "variables": [{"name": "hits", "kind": "SharedInt", "value": 0}],
  "root": {"type": "Sequence", "children": [
    {"type": "Probe", "variables": {"label": "a", "runFor": 1, "counter": {"ref": "hits"}}},
    {"type": "Probe", "variables": {"label": "b"}}]}
})";

TEST_F(TaskHooksTest, OneRunInOrder) {
    auto tree = Tree(kTwoSteps, "npc", false);
    EXPECT_TRUE(Journal().empty());  // nothing wakes before the first run
    tree->EnableBehavior();
    EXPECT_EQ(TakeJournal(), (Lines{"a.Awake", "b.Awake"}));
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"a.Start", "a.Update"}));
    Frames(1);
    // The sequence moves on to b in the same tick in which a succeeds. Complete waits until the
    // whole tree is done and then goes to both tasks in tree order; a normal end brings no Reset.
    EXPECT_EQ(TakeJournal(), (Lines{"a.Update", "a.End", "b.Start", "b.Update", "b.End", "a.Complete", "b.Complete"}));
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    Frames(2);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TaskHooksTest, StopEndsRunningTasksAndResetsAllThenAwakeDoesNotRepeat) {
    auto tree = Tree(kTwoSteps);
    Frames(1);
    TakeJournal();
    tree->DisableBehavior();
    // Just a was running, so b gets no End, but Reset reaches both, even though b never started.
    EXPECT_EQ(TakeJournal(), (Lines{"a.End", "a.Reset", "b.Reset"}));
    // A run that is cut short reports Failure.
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Failure);
    tree->EnableBehavior();
    Frames(1);
    EXPECT_EQ(TakeJournal(), (Lines{"a.Start", "a.Update"}));
}

TEST_F(TaskHooksTest, ResetRestoresOwnVariablesAndLeavesTreeVariables) {
    auto tree = Tree(R"({
      "variables": [{"name": "hits", "kind": "SharedInt", "value": 0}],
      "root": {"type": "Probe", "variables": {"runFor": 100, "counter": {"ref": "hits"}}}})");
    Task* probe = tree->RootTask();
    Frames(3);
    // Two different changes for the stop to undo: a new value inside the existing variable, and
    // another variable object put in the slot.
    probe->GetVariable("runFor")->SetValue(7);
    probe->SetVariable("succeed", std::make_shared<SharedBool>(false));  // unbinds the slot from its default
    // The probe adds 1 to its counter per update: three frames, three hits.
    EXPECT_EQ(tree->GetVariable("hits")->GetValue(), Any(3));

    tree->DisableBehavior();
    EXPECT_EQ(probe->GetVariable("runFor")->GetValue(), Any(100));  // the asset's value
    EXPECT_EQ(probe->GetVariable("succeed")->GetValue(), Any(true));  // the declared default
    EXPECT_EQ(probe->GetVariable("counter"), tree->GetVariable("hits"));  // still bound
    EXPECT_EQ(tree->GetVariable("hits")->GetValue(), Any(3));  // tree variables are not reset
}

TEST_F(TaskHooksTest, RestartWhenCompleteRunsAgainFromTheNextTick) {
    auto tree = Tree(R"({"root": {"type": "Probe", "variables": {"label": "a"}}})", "npc", false);
    tree->SetRestartWhenComplete(true);
    // Shared, because the tree outlives this body and reports its stop when the fixture destroys it.
    auto ends = std::make_shared<int>(0);
    tree->AddOnBehaviorEnd(
        BehaviorComponent::EndHandler(this, [ends](const std::shared_ptr<BehaviorComponent>&) { ++*ends; }));
    tree->EnableBehavior();
    // Drops the Awake line, which comes once and is not part of the repeating pattern.
    TakeJournal();
    Frames(3);
    EXPECT_EQ(TakeJournal(), (Lines{"a.Start", "a.Update", "a.End", "a.Complete", "a.Start", "a.Update", "a.End",
                                    "a.Complete", "a.Start", "a.Update", "a.End", "a.Complete"}));
    // Every completed run reports an end, even though the tree restarts and stays running.
    EXPECT_EQ(*ends, 3);
    EXPECT_TRUE(tree->IsRunning());
}

TEST_F(TaskHooksTest, RebindingTearsDownTheOldTreeAndStartsTheNew) {
    auto tree = Tree(kTwoSteps);
    Frames(1);
    TakeJournal();
    tree->SetAsset(Asset(R"({"root": {"type": "Probe", "variables": {"label": "n", "runFor": 5}}})"));
    // The old tasks are ended and reset before the new one wakes. n has no Start yet because no
    // frame has passed since.
    EXPECT_EQ(TakeJournal(), (Lines{"a.End", "a.Reset", "b.Reset", "n.Awake"}));
    EXPECT_EQ(tree->GetVariable("hits"), nullptr);
    EXPECT_TRUE(tree->IsRunning());
    tree->SetAsset(tree->GetAsset());  // the same asset: nothing happens
    EXPECT_TRUE(Journal().empty());
    tree->SetAsset(nullptr);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_TRUE(tree->Tasks().empty());
    tree->EnableBehavior();  // unbound: nothing to run
    EXPECT_FALSE(tree->IsRunning());
}

TEST_F(TaskHooksTest, DestroyingTheComponentEndsAndResetsItsTasks) {
    auto tree = Tree(kTwoSteps);
    Frames(1);
    // Held beyond the life of the tree, to show at the end that the task's owner pointer has been
    // cleared.
    auto task = tree->Tasks()[1];
    TakeJournal();
    SceneObject::DestroyImmediate(tree);
    EXPECT_EQ(TakeJournal(), (Lines{"a.End", "a.Reset", "b.Reset"}));
    EXPECT_EQ(BehaviorManager::Current()->TreeCount(), 0u);
    tree.reset();
    EXPECT_EQ(task->Owner(), nullptr);  // a task held elsewhere no longer points at its tree
}

}  // namespace
}  // namespace vornel::bt::test
