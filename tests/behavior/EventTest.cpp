/*
 * Checks how a behaviour component delivers named events to its handlers and how it reports the
 * end of a run. A handler is found by event name and argument count, and two handlers are equal
 * when owner and number match, whatever they call. Tests use this to unregister with a handler
 * that has no callable. Most trees here are empty and not started, since registering and sending
 * need no running tree; the ReceiveEvent and end-of-run tests step the engine.
 */
#include "BehaviorTestSupport.h"

namespace vornel::bt::test {
namespace {

using EventTest = BehaviorTest;
using Lines = std::vector<std::string>;

// Handlers of each argument count that write what they got into `calls`.
struct Listener {
    Lines calls;
    // Each handler captures this, so a Listener must stay where it is for as long as events can
    // reach it.
    EventHandler0 zero{this, [this] { calls.push_back("0()"); }};
    EventHandler1 one{this, [this](const Any& a) { calls.push_back("1(" + a.ToString() + ")"); }};
    EventHandler2 two{this, [this](const Any& a, const Any& b) {
                          calls.push_back("2(" + a.ToString() + "," + b.ToString() + ")");
                      }};
    EventHandler3 three{this, [this](const Any& a, const Any& b, const Any& c) {
                            calls.push_back("3(" + a.ToString() + "," + b.ToString() + "," + c.ToString() + ")");
                        }};

    void RegisterAll(BehaviorComponent& tree, const std::string& name) {
        // All four have the same owner and no number, and still each is kept, because handlers of
        // different argument counts are never equal.
        tree.RegisterEvent(name, zero);
        tree.RegisterEvent(name, one);
        tree.RegisterEvent(name, two);
        tree.RegisterEvent(name, three);
    }
};

TEST_F(EventTest, AnEventReachesTheHandlersOfItsArgumentCount) {
    auto tree = Tree("{}", "npc", false);
    Listener l;
    l.RegisterAll(*tree, "Hit");
    tree->SendEvent("Hit");
    tree->SendEvent("Hit", 5);
    tree->SendEvent("Hit", 5, "x");
    tree->SendEvent("Hit", 5, "x", true);
    // An event name nobody registered for is ignored.
    tree->SendEvent("Miss", 1);
    EXPECT_EQ(l.calls, (Lines{"0()", "1(5)", "2(5,x)", "3(5,x,true)"}));
    // Counts the handlers of every argument count under the name.
    EXPECT_EQ(tree->EventHandlerCount("Hit"), 4u);
}

TEST_F(EventTest, UnregisteringRemovesExactlyTheEqualHandler) {
    auto tree = Tree("{}", "npc", false);
    Lines calls;
    // The last argument tells apart handlers that share an owner: first and second both belong to
    // &calls and differ only in 1 and 2.
    EventHandler1 first(&calls, [&](const Any&) { calls.push_back("first"); }, 1);
    EventHandler1 second(&calls, [&](const Any&) { calls.push_back("second"); }, 2);
    EXPECT_TRUE(tree->RegisterEvent("Hit", first));
    EXPECT_FALSE(tree->RegisterEvent("Hit", EventHandler1(&calls, nullptr, 1)));  // equal: registered once
    EXPECT_TRUE(tree->RegisterEvent("Hit", second));

    EXPECT_FALSE(tree->UnregisterEvent("Hit", EventHandler0(&calls, nullptr, 1)));  // other argument count
    EXPECT_FALSE(tree->UnregisterEvent("Other", first));
    // Equal to first by owner and number; the missing callable plays no part in the comparison.
    EXPECT_TRUE(tree->UnregisterEvent("Hit", EventHandler1(&calls, nullptr, 1)));
    // Already removed one line earlier, so nothing is left to match.
    EXPECT_FALSE(tree->UnregisterEvent("Hit", first));
    tree->SendEvent("Hit", 0);
    EXPECT_EQ(calls, (Lines{"second"}));
}

TEST_F(EventTest, CallablesThatCompareAreTheirOwnIdentity) {
    // A local struct cannot use the automatic variables of its function, so the list is static,
    // and it is cleared in case the test is repeated.
    static Lines calls;
    calls.clear();
    struct Named {
        std::string name;
        void operator()(const Any&) const { calls.push_back(name); }
        // Makes a newly built Named{"a"} match the registered one, with no owner or number needed.
        bool operator==(const Named& o) const { return name == o.name; }
    };
    auto tree = Tree("{}", "npc", false);
    tree->RegisterEvent("Hit", Named{"a"});
    tree->RegisterEvent("Hit", Named{"b"});
    EXPECT_TRUE(tree->UnregisterEvent("Hit", Named{"a"}));
    tree->SendEvent("Hit", 1);
    EXPECT_EQ(calls, (Lines{"b"}));
}

TEST_F(EventTest, HandlersChangingTheListDuringDelivery) {
    auto tree = Tree("{}", "npc", false);
    Lines calls;
    EventHandler0 late(&calls, [&] { calls.push_back("late"); }, 3);
    EventHandler0 victim(&calls, [&] { calls.push_back("victim"); }, 2);
    EventHandler0 actor(&calls, [&] {
        calls.push_back("actor");
        // Removing a handler that has not had its turn keeps it from being called in this
        // delivery, while one that is added has to wait for the next send. The first send
        // therefore gives only "actor".
        tree->UnregisterEvent("Go", victim);
        tree->RegisterEvent("Go", late);
    }, 1);
    tree->RegisterEvent("Go", actor);
    tree->RegisterEvent("Go", victim);
    tree->SendEvent("Go");
    EXPECT_EQ(calls, (Lines{"actor"}));
    calls.clear();
    // Now late is in the list. The actor tries to register it again, but an equal handler is
    // refused, so it is called once.
    tree->SendEvent("Go");
    EXPECT_EQ(calls, (Lines{"actor", "late"}));
}

TEST_F(EventTest, AHandlerMayDestroyTheTree) {
    auto tree = Tree("{}", "npc", false);
    // A weak pointer, so that the test itself does not keep the component alive and can see it go.
    std::weak_ptr<BehaviorComponent> watch = tree;
    int calls = 0;
    tree->RegisterEvent("Die", EventHandler0(&calls, [&] {
        ++calls;
        // The lock still succeeds here, since the scene object holds the component until it is
        // destroyed.
        SceneObject::DestroyImmediate(watch.lock()->GetSceneObject());
    }, 1));
    tree->RegisterEvent("Die", EventHandler0(&calls, [&] { ++calls; }, 2));
    auto raw = tree.get();
    // Gives up the test's share, so destroying the scene object can really free the component.
    tree.reset();
    raw->SendEvent("Die");  // delivered to the snapshot; the component stays valid until it returns
    // The second handler is still called, even though the first one destroyed the object.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watch.expired());
}

TEST_F(EventTest, ReceiveEventWaitsAndStoresTheArguments) {
    auto tree = Tree(R"({
      "variables": [{"name": "amount", "kind": "SharedInt", "value": 0}, {"name": "from", "kind": "SharedString"}],
      "root": {"type": "Sequence", "children": [
        {"type": "ReceiveEvent", "variables": {"eventName": "Damage", "argument1": {"ref": "amount"},
                                               "argument2": {"ref": "from"}}},
        {"type": "Probe", "variables": {"label": "after"}}]}})");
    // Two frames without an event show that the task keeps waiting.
    Frames(2);
    EXPECT_TRUE(tree->IsRunning());
    // The task listens with one handler for each argument count from 0 to 3, so the event reaches
    // it however many arguments are sent.
    EXPECT_EQ(tree->EventHandlerCount("Damage"), 4u);
    tree->SendEvent("Damage", 12, "boss");
    // Sending only stores the arguments; the task finishes and the tree moves on to the probe in
    // the next frame.
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree->GetVariable("amount")->GetValue(), Any(12));
    EXPECT_EQ(tree->GetVariable("from")->GetValue(), Any("boss"));
    EXPECT_EQ(tree->EventHandlerCount("Damage"), 0u);  // unsubscribed when it ended

    // Starts the finished tree again. Its variables keep their values, which is why amount is
    // still 12 at the end.
    tree->EnableBehavior();
    Frames(1);
    tree->SendEvent("Damage");  // no arguments: nothing is written
    Frames(1);
    EXPECT_EQ(tree->ExecutionStatus(), TaskStatus::Success);
    EXPECT_EQ(tree->GetVariable("amount")->GetValue(), Any(12));
}

TEST_F(EventTest, EndOfTreeNotification) {
    auto tree = Tree(R"({"root": {"type": "Probe", "variables": {"runFor": 1}}})", "npc", false);
    Lines ends;
    BehaviorComponent::EndHandler first(&ends, [&](const std::shared_ptr<BehaviorComponent>& t) {
        // The status is already final when the handlers are called, so they can read it from the
        // tree.
        ends.push_back(std::string("first:") + TaskStatusName(t->ExecutionStatus()));
    }, 1);
    BehaviorComponent::EndHandler second(&ends, [&](const std::shared_ptr<BehaviorComponent>& t) {
        ends.push_back(std::string("second:") + TaskStatusName(t->ExecutionStatus()));
    }, 2);
    EXPECT_TRUE(tree->AddOnBehaviorEnd(first));
    EXPECT_FALSE(tree->AddOnBehaviorEnd(first));
    EXPECT_TRUE(tree->AddOnBehaviorEnd(second));

    tree->EnableBehavior();
    // With runFor 1 the probe is Running in the first frame and succeeds in the second.
    Frames(2);
    EXPECT_EQ(ends, (Lines{"first:Success", "second:Success"}));

    EXPECT_TRUE(tree->RemoveOnBehaviorEnd(BehaviorComponent::EndHandler(&ends, nullptr, 1)));
    EXPECT_FALSE(tree->RemoveOnBehaviorEnd(first));
    ends.clear();
    tree->EnableBehavior();
    // One frame leaves the probe Running, so the stop below ends an unfinished run and is reported
    // as a Failure.
    Frames(1);
    tree->DisableBehavior();  // a stopped run ends too
    EXPECT_EQ(ends, (Lines{"second:Failure"}));
    ends.clear();
    tree->DisableBehavior();  // nothing was running
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace vornel::bt::test
