/*
 * Checks when and in what order behavior trees tick: after enabling, pausing, stopping, destroying
 * and deactivating, also when one tree does this to another in the middle of a frame. Most trees
 * here have a long-running probe as their root; the tests advance the engine with Frames and
 * compare the journal lines the probes write, such as a.Start and a.Update. TakeJournal empties
 * the journal, so a call whose result is dropped clears away earlier lines before the part under
 * test. Where a test must act inside a tick, a Hook leaf runs a callback that the test sets and
 * the fixture clears.
 */
#include <stdexcept>

#include "BehaviorTestSupport.h"

namespace vornel::bt::test {
namespace {

using SchedulingTest = BehaviorTest;

// A runFor of 1000000 is far above the few frames a test runs, so such a tree does not finish by
// itself and a stop comes from the test. The label is pasted into the JSON as it is, so it must
// not contain quotes or backslashes.
std::string Forever(const std::string& label) {
    return R"({"root": {"type": "Probe", "variables": {"label": ")" + label + R"(", "runFor": 1000000}}})";
}

// A leaf whose update runs a test callback, for acting on other trees in the middle of a tick.
class Hook : public Action {
public:
    // A function-local static, so all Hook instances share one callback and a test can set it
    // without reaching the task object that the registry makes.
    static std::function<void(Hook&)>& Callback() {
        static std::function<void(Hook&)> callback;
        return callback;
    }
    // An empty callback is skipped, because calling an empty std::function throws. Returning
    // Running keeps the tree alive, so the callback runs again on every later tick until something
    // stops the tree.
    TaskStatus OnUpdate() override {
        if (Callback()) Callback()(*this);
        return TaskStatus::Running;
    }
};

class SchedulingWithHook : public SchedulingTest {
protected:
    void SetUp() override {
        SchedulingTest::SetUp();
        // The registry lives longer than one test, so the name is added just once per process.
        if (!TaskRegistry::Instance().Has("Hook")) TaskRegistry::Instance().Register<Hook>("Hook");
    }
    void TearDown() override {
        // Cleared before the base teardown: the callbacks capture locals of the test body by
        // reference, and those are gone by now.
        Hook::Callback() = nullptr;
        SchedulingTest::TearDown();
    }
};

// Compares whole lines, so a label that is the beginning of another label is not counted for it.
int Updates(const std::vector<std::string>& journal, const std::string& label) {
    int n = 0;
    for (const auto& line : journal) n += line == label + ".Update" ? 1 : 0;
    return n;
}

TEST_F(SchedulingTest, EnabledTreesTickOncePerFrameInEnablingOrder) {
    auto b = Tree(Forever("b"), "b", false);
    auto a = Tree(Forever("a"), "a", false);
    auto c = Tree(Forever("c"), "c", false);
    // The order b, a, c is not alphabetical, so a manager that sorted its trees by name would fail
    // here.
    b->EnableBehavior();
    a->EnableBehavior();
    c->EnableBehavior();
    auto manager = BehaviorManager::Current();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{b, a, c}));

    TakeJournal();
    Frames(2);
    // Each tree starts and updates before the next one has its turn. Start belongs to the first
    // frame alone; the second frame adds three updates.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"b.Start", "b.Update", "a.Start", "a.Update", "c.Start",
                                                       "c.Update", "b.Update", "a.Update", "c.Update"}));
}

TEST_F(SchedulingTest, StoppingRemovesAndPausingKeepsThePlace) {
    auto a = Tree(Forever("a"), "a");
    auto b = Tree(Forever("b"), "b");
    auto c = Tree(Forever("c"), "c");
    auto manager = BehaviorManager::Current();

    // With true the tree is paused: it keeps its place in Trees() but is passed over by the tick.
    b->DisableBehavior(true);
    EXPECT_TRUE(b->IsPaused());
    EXPECT_EQ(manager->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{a, b, c}));
    TakeJournal();
    Frames(1);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"a.Start", "a.Update", "c.Start", "c.Update"}));

    b->EnableBehavior();  // resumes in place
    a->DisableBehavior();
    EXPECT_EQ(manager->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{b, c}));
    a->EnableBehavior();  // a new run goes to the end
    EXPECT_EQ(manager->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{b, c, a}));
    TakeJournal();
    Frames(1);
    // b was paused before its first tick, so its Start comes only now. c has already started and
    // just updates, while a was stopped and therefore starts afresh, in last place.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"b.Start", "b.Update", "c.Update", "a.Start", "a.Update"}));
}

TEST_F(SchedulingWithHook, TreesEnabledOrStoppedDuringATick) {
    auto later = Tree(Forever("later"), "later", false);
    auto victim = Tree(Forever("victim"), "victim", false);
    auto actor = Tree(R"({"root": {"type": "Hook"}})", "actor", false);
    // The actor is enabled first so that it ticks before the victim. The other way round, the
    // victim would have updated before the callback could stop it.
    actor->EnableBehavior();
    victim->EnableBehavior();
    int frame = 0;
    Hook::Callback() = [&](Hook&) {
        // The callback runs in the second frame too; the guard keeps it from stopping and enabling
        // the trees again.
        if (frame == 0) {
            victim->DisableBehavior();  // not yet ticked this frame: skipped
            later->EnableBehavior();    // first ticked next frame
        }
    };
    TakeJournal();
    Frames(1);
    auto journal = TakeJournal();
    EXPECT_EQ(Updates(journal, "victim"), 0);
    EXPECT_EQ(Updates(journal, "later"), 0);
    frame = 1;
    Frames(1);
    journal = TakeJournal();
    EXPECT_EQ(Updates(journal, "later"), 1);
    EXPECT_EQ(Updates(journal, "victim"), 0);
    EXPECT_EQ(BehaviorManager::Current()->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{actor, later}));
}

TEST_F(SchedulingWithHook, DestroyedDuringTheTick) {
    auto first = Tree(R"({"root": {"type": "Hook"}})", "first");
    auto second = Tree(Forever("second"), "second");
    // Weak, and the strong pointer is dropped below, so the test itself does not keep the
    // component alive.
    std::weak_ptr<BehaviorComponent> watch = second;
    Hook::Callback() = [&](Hook&) {
        if (auto s = watch.lock()) SceneObject::DestroyImmediate(s->GetSceneObject());
    };
    second.reset();
    TakeJournal();
    Frames(2);
    auto journal = TakeJournal();
    EXPECT_EQ(Updates(journal, "second"), 0);
    // Both outcomes are accepted: the component is freed, or something still holds it but it is
    // marked as destroyed.
    EXPECT_TRUE(watch.expired() || watch.lock()->IsDestroyed());
    EXPECT_EQ(BehaviorManager::Current()->Trees(), (std::vector<std::shared_ptr<BehaviorComponent>>{first}));
}

TEST_F(SchedulingWithHook, TreeStoppingItselfEndsAfterItsTick) {
    auto tree = Tree(R"({"root": {"type": "Sequence", "children": [
        {"type": "Probe", "variables": {"label": "before"}},
        {"type": "Hook"},
        {"type": "Probe", "variables": {"label": "after"}}]}})");
    // The hook stops its own tree and still returns Running, so the sequence does not get past it
    // to the last probe. The second frame shows that nothing carries on afterwards.
    Hook::Callback() = [&](Hook& h) { h.Owner()->DisableBehavior(); };
    TakeJournal();
    Frames(2);
    auto journal = TakeJournal();
    EXPECT_EQ(Updates(journal, "before"), 1);
    EXPECT_EQ(Updates(journal, "after"), 0);
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(BehaviorManager::Current()->TreeCount(), 0u);
}

TEST_F(SchedulingTest, DeferredDestroyStopsTheTree) {
    auto tree = Tree(Forever("t"));
    Frames(1);
    SceneObject::Destroy(tree->GetSceneObject());
    Frames(1);  // still ticks this frame, destroyed at its end
    TakeJournal();
    Frames(2);
    EXPECT_EQ(Updates(TakeJournal(), "t"), 0);
    EXPECT_EQ(BehaviorManager::Current()->TreeCount(), 0u);
}

TEST_F(SchedulingTest, InactiveObjectHoldsItsTreeUntilActiveAgain) {
    auto tree = Tree(Forever("t"));
    Frames(1);
    tree->GetSceneObject()->SetActive(false);
    TakeJournal();
    Frames(2);
    EXPECT_EQ(Updates(TakeJournal(), "t"), 0);
    // Being inactive is not a stop: the run stays open without ticking, which is why no second
    // Start follows below.
    EXPECT_TRUE(tree->IsRunning());
    tree->GetSceneObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"t.Update"}));  // resumed, not restarted
}

TEST_F(SchedulingWithHook, ExceptionInOneTreeIsLoggedAndOthersTick) {
    LogCapture log;
    auto bad = Tree(R"({"root": {"type": "Hook"}})", "bad");
    auto good = Tree(Forever("good"), "good");
    // bad was enabled first and so throws before good has its turn; the update of good shows that
    // the loop went on.
    Hook::Callback() = [](Hook&) { throw std::runtime_error("task blew up"); };
    TakeJournal();
    Frames(1);
    EXPECT_EQ(Updates(TakeJournal(), "good"), 1);
    EXPECT_TRUE(log.Contains("task blew up"));
}

TEST_F(SchedulingTest, ManagerLivesOnAnObjectThatSurvivesAndOnePerEngine) {
    auto tree = Tree(Forever("t"));
    auto manager = BehaviorManager::Current();
    ASSERT_TRUE(manager);
    EXPECT_EQ(BehaviorManager::Instance(), manager);
    EXPECT_EQ(manager->GetSceneObject()->Name(), "BehaviorManager");
    engine_.reset();
    EXPECT_EQ(BehaviorManager::Current(), nullptr);
}

}  // namespace
}  // namespace vornel::bt::test
