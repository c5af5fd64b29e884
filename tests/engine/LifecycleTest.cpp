/*
 * Pins down the order in which the engine calls component hooks. Recorders journal each hook,
 * tests change objects between steps or from within a hook, and the drained journal is compared
 * with the exact expected sequence. The cases cover creation, activation, parenting, immediate and
 * deferred destruction, exceptions and application quit. A running frame goes through fixed steps,
 * Start, Update, LateUpdate and the GUI hook, in that order.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/engine/GraphicsSettings.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, AwakeAndEnableOnAddStartBeforeFirstUpdateOnly) {
    auto o = SceneObject::Create("o");
    AddRecorder(o, "A");
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable"));
    // A step of 0.001 is far below the fixed step length, so FixedUpdate does not show up in this
    // journal.
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.Gui"));
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "A.LateUpdate", "A.Gui"));
}

// The second step covers 0.04 seconds, which makes two fixed steps of 0.02, both run before
// Update.
TEST_F(LifecycleTest, FixedStepsComeFirstAndOnlyForStartedComponents) {
    auto o = SceneObject::Create("o");
    AddRecorder(o, "A");
    TakeJournal();
    engine->Step(0.02f);  // due fixed step, but A has not started yet
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.Gui"));
    engine->Step(0.04f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.Gui"));
}

TEST_F(LifecycleTest, InactiveObjectGetsHooksWhenFirstActivated) {
    auto o = SceneObject::Create("o");
    o->SetActive(false);
    // Attaching to an inactive object runs no hooks at all, not even Awake. They are held back
    // until the first activation.
    auto r = AddRecorder(o, "A");
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(r->IsActiveAndEnabled());

    o->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "A.OnEnable"));
    o->SetActive(false);
    o->SetActive(true);
    // Awake is missing here because it runs once per component; later activations only toggle
    // between OnDisable and OnEnable.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnEnable"));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackTheSubtree) {
    auto parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto child = SceneObject::Create("child", parent->GetTransform());
    // The child gets its recorder first, yet the parent's hooks run first below: activation order
    // follows the hierarchy, not the order of attaching.
    AddRecorder(child, "C");
    AddRecorder(parent, "P");
    // The child's own flag stays true. It is inactive only because an ancestor is, so the two
    // queries differ.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_THAT(TakeJournal(), IsEmpty());

    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_THAT(TakeJournal(), ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"));

    auto other = SceneObject::Create("other");
    other->SetActive(false);
    // Moving an active object below an inactive parent disables its components at once, without a
    // step and without touching its own flag.
    child->GetTransform()->SetParent(other->GetTransform());
    EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDisable"));
}

TEST_F(LifecycleTest, ParentSeesItsChildrenActiveDuringItsOwnEnable) {
    auto parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto child = SceneObject::Create("child", parent->GetTransform());
    auto r = AddRecorder(parent, "P");
    bool childActive = false;
    r->onHook = [&](Recorder&, const std::string& hook) {
        // Reads the child's state from inside the parent's OnEnable, when activation of the
        // subtree is still under way. The child must already count as active.
        if (hook == "OnEnable") childActive = child->ActiveInHierarchy();
    };
    parent->SetActive(true);
    EXPECT_TRUE(childActive);
}

// Awake depends on the object being active, while OnEnable and Start also need the component
// enabled. The first step therefore adds nothing after Awake.
TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnable) {
    auto o = SceneObject::Create("o");
    o->SetActive(false);
    auto r = AddRecorder(o, "A");
    r->SetEnabled(false);
    o->SetActive(true);
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake"));

    r->SetEnabled(true);
    engine->Step(0.001f);
    // OnEnable comes from SetEnabled itself; Start waits for the following step.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Gui"));
    r->SetEnabled(false);
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto o = SceneObject::Create("o");
    auto a = AddRecorder(o, "A");
    engine->Step(0.001f);
    TakeJournal();
    a->onHook = [&](Recorder& self, const std::string& hook) {
        if (hook != "Update") return;
        self.onHook = nullptr;
        AddRecorder(o, "B");
    };
    engine->Step(0.001f);
    // B's Awake and OnEnable run nested inside A's Update. B then gets neither LateUpdate nor Gui
    // in this frame, because it has not started.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate", "A.Gui"));
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.Gui", "B.Gui"));
}

// B is disabled and destroyed inside A's Update, before its own turn comes. The engine must skip B
// for the remaining phases even though it was part of the frame at the start.
TEST_F(LifecycleTest, ImmediateDestroyDuringUpdateSkipsTheRestOfTheFrame) {
    auto a = AddRecorder(SceneObject::Create("a"), "A");
    auto bObject = SceneObject::Create("b");
    AddRecorder(bObject, "B");
    engine->Step(0.001f);
    TakeJournal();
    a->onHook = [&](Recorder&, const std::string& hook) {
        if (hook == "Update") SceneObject::DestroyImmediate(bObject);
    };
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate", "A.Gui"));
}

TEST_F(LifecycleTest, DeferredDestroyDuringUpdateFinishesTheFrame) {
    auto a = AddRecorder(SceneObject::Create("a"), "A");
    auto bObject = SceneObject::Create("b");
    AddRecorder(bObject, "B");
    engine->Step(0.001f);
    TakeJournal();
    a->onHook = [&](Recorder& self, const std::string& hook) {
        if (hook != "Update") return;
        self.onHook = nullptr;
        SceneObject::Destroy(bObject);
        SceneObject::Destroy(bObject);  // twice is harmless
    };
    engine->Step(0.001f);
    // A deferred destroy leaves B its Update, LateUpdate and Gui. The teardown hooks come after
    // the whole frame and appear once, despite two requests.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.Gui", "B.Gui",
                                           "B.OnDisable", "B.OnDestroy"));
    EXPECT_TRUE(bObject->IsDestroyed());
}

// The object was never active, so its recorder never ran Awake, and the teardown hooks that would
// pair with it are left out.
TEST_F(LifecycleTest, OnDestroyOnlyForComponentsThatAwoke) {
    auto o = SceneObject::Create("o");
    o->SetActive(false);
    AddRecorder(o, "A");
    SceneObject::DestroyImmediate(o);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyingASubtreeDisablesEverythingBeforeDestroying) {
    auto parent = SceneObject::Create("parent");
    auto child = SceneObject::Create("child", parent->GetTransform());
    AddRecorder(parent, "P");
    AddRecorder(child, "C");
    TakeJournal();
    SceneObject::DestroyImmediate(parent);
    // Teardown makes two passes over the subtree, parent before child in each. When the first
    // OnDestroy runs, every component has already been disabled.
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"));
    EXPECT_TRUE(child->IsDestroyed());
}

TEST_F(LifecycleTest, HookDestroyingItsOwnObjectIsSafe) {
    auto o = SceneObject::Create("o");
    auto a = AddRecorder(o, "A");
    AddRecorder(o, "B");
    engine->Step(0.001f);
    TakeJournal();
    a->onHook = [&](Recorder&, const std::string& hook) {
        // The hook asks for destruction again from within OnDestroy. The nested request must not
        // start a second teardown, so each teardown hook is journalled once.
        if (hook == "Update" || hook == "OnDestroy") SceneObject::DestroyImmediate(o);
    };
    // Gives up the test's own reference to the recorder, so this variable no longer keeps A alive
    // while its hook destroys the object.
    a.reset();
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Update", "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    auto a = AddRecorder(SceneObject::Create("a"), "A");
    AddRecorder(SceneObject::Create("b"), "B");
    a->onHook = [](Recorder&, const std::string& hook) {
        if (hook == "Update") throw std::runtime_error("boom");
    };
    TakeJournal();
    engine->Step(0.001f);
    // The throw ends only A's Update callback. B still updates, and A itself carries on with
    // LateUpdate and Gui in the same frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                           "B.LateUpdate", "A.Gui", "B.Gui"));
    ASSERT_EQ(CountLogs(LogType::Exception), 1);
    // The log message is the exception's own text with nothing added.
    EXPECT_EQ(logs.back().message, "boom");
}

TEST_F(LifecycleTest, TransformCannotBeDisabledOrDestroyedAlone) {
    auto o = SceneObject::Create("o");
    auto t = o->GetTransform();
    // The request to disable is ignored and Enabled stays true. Disabling and destroying together
    // log a single error.
    t->SetEnabled(false);
    EXPECT_TRUE(t->Enabled());
    SceneObject::DestroyImmediate(t);
    EXPECT_FALSE(t->IsDestroyed());
    EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveEnabledComponents) {
    AddRecorder(SceneObject::Create("a"), "A");
    auto hidden = SceneObject::Create("hidden");
    AddRecorder(hidden, "H");
    hidden->SetActive(false);
    auto off = AddRecorder(SceneObject::Create("off"), "O");
    off->SetEnabled(false);
    // Discards the hooks from the setup. H and O were active when attached, so both have run Awake
    // and OnDisable by now.
    TakeJournal();

    engine->SendApplicationFocus(false);
    engine->SendApplicationPause(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Focus(0)", "A.Pause(1)"));

    engine->Quit();
    // H and O get no Quit and no second OnDisable, but they once awoke and so still receive
    // OnDestroy.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Quit", "A.OnDisable", "A.OnDestroy", "H.OnDestroy", "O.OnDestroy"));
    EXPECT_TRUE(engine->IsShutDown());
    // Stepping after shutdown is allowed and does nothing.
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, QuitRequestedDuringAFrameEndsTheRunAfterIt) {
    auto a = AddRecorder(SceneObject::Create("a"), "A");
    a->onHook = [](Recorder&, const std::string& hook) {
        // This only requests the quit. The frame in progress runs to its end and shutdown follows
        // within the same Step.
        if (hook == "Update") Application::Quit();
    };
    engine->Step(0.001f);
    EXPECT_TRUE(engine->IsShutDown());
    auto journal = TakeJournal();
    ASSERT_GE(journal.size(), 4u);
    // The last three entries are Quit, OnDisable and OnDestroy, so the third from the end must be
    // Quit.
    EXPECT_EQ(journal[journal.size() - 3], "A.Quit");
    EXPECT_EQ(journal.back(), "A.OnDestroy");
}

TEST_F(LifecycleTest, RealTimeRunsEndAtTheFrameLimitOrAtQuit) {
    GraphicsSettings::SetTargetFrameRate(1000);
    // The return value counts the frames of this call, with 2 as the limit.
    EXPECT_EQ(engine->RunRealTime(2), 2);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);

    auto a = AddRecorder(SceneObject::Create("a"), "A");
    a->onHook = [](Recorder&, const std::string& hook) {
        if (hook == "Update") Application::Quit();
    };
    // No limit is passed, so the quit request from Update has to end the run. The result is 1, the
    // frames of this call alone, although two ran earlier.
    EXPECT_EQ(engine->RunRealTime(), 1);
    EXPECT_TRUE(engine->IsShutDown());
}

}  // namespace
}  // namespace vornel::test
