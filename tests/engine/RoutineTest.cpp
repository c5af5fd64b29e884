/*
 * Exercises coroutines that run on a component: when they resume, and what stops them. A routine
 * yields a wait object, another routine, or null for the next frame, and notes its progress in the
 * Recorder journal, where the component's hooks are noted too. Tests step the engine frame by
 * frame and read that single list to see at which point of the frame a routine ran. TakeJournal
 * also empties the list, so each expectation covers only what happened since the previous call.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

void Note(const std::string& text) { Recorder::Journal().push_back(text); }

// Notes "<name><i>" before each of `times` waits, then "<name> done".
RoutineTask Waiting(std::string name, std::shared_ptr<Object> wait, int times) {
    // The parameters are taken by value so that they live in the coroutine frame; references to
    // the caller's temporaries would dangle after the first wait.
    for (int i = 0; i < times; ++i) {
        Note(name + std::to_string(i));
        co_yield wait;
    }
    Note(name + " done");
}

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hostObject = SceneObject::Create("host");
        host = AddRecorder(hostObject, "H");
        // One frame gets the host's first-time hooks out of the way, so the tests see only the
        // per-frame ones.
        engine->Step(0.001f);
        TakeJournal();
    }

public:
    // Public because the lambdas in RoutinesEndWithTheirHost reach these members through a
    // RoutineTest&, which protected access would not allow from a derived test class.
    std::shared_ptr<SceneObject> hostObject;
    std::shared_ptr<Recorder> host;
};

TEST_F(RoutineTest, NextFrameRoutinesResumeAfterUpdate) {
    auto r = host->StartRoutine(Waiting("r", nullptr, 2));
    EXPECT_THAT(TakeJournal(), ElementsAre("r0"));  // runs at once up to its first wait
    engine->Step(0.001f);
    // A null wait resumes between Update and LateUpdate. Two waits take two frames: r1 in this
    // one, "r done" in the next.
    EXPECT_THAT(TakeJournal(), ElementsAre("H.Update", "r1", "H.LateUpdate", "H.Gui"));
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("H.Update", "r done", "H.LateUpdate", "H.Gui"));
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheGuiPass) {
    host->onHook = [&](Recorder& self, const std::string& hook) {
        if (hook != "Update") return;
        self.onHook = nullptr;
        // Starting in mid-frame lets the first wait end in the same frame: e0 during Update, e1
        // after Gui.
        self.StartRoutine(Waiting("e", std::make_shared<WaitForEndOfFrame>(), 2));
    };
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("H.Update", "e0", "H.LateUpdate", "H.Gui", "e1"));
    engine->Step(0.001f);
    EXPECT_THAT(TakeJournal(), ElementsAre("H.Update", "H.LateUpdate", "H.Gui", "e done"));
}

TEST_F(RoutineTest, FixedStepWaitsForTheNextFixedStep) {
    host->StartRoutine(Waiting("f", std::make_shared<WaitForFixedStep>(), 1));
    TakeJournal();
    engine->Step(0.001f);  // no fixed step in this frame
    EXPECT_THAT(TakeJournal(), ElementsAre("H.Update", "H.LateUpdate", "H.Gui"));
    // This frame is long enough for one fixed step, and the routine resumes right after
    // FixedUpdate, ahead of Update.
    engine->Step(0.02f);
    EXPECT_THAT(TakeJournal(), ElementsAre("H.FixedUpdate", "f done", "H.Update", "H.LateUpdate", "H.Gui"));
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndOneWaitObjectServesMany) {
    // Both routines yield this same object, so it must not hold the deadline of either one.
    auto half = std::make_shared<WaitForSeconds>(0.5f);
    host->StartRoutine(Waiting("a", half, 1));
    host->StartRoutine(Waiting("b", half, 1));
    TakeJournal();
    // Four steps make 0.4 s, short of 0.5; the fifth reaches it and ends both routines in start
    // order.
    for (int i = 0; i < 4; ++i) engine->Step(0.1f);
    EXPECT_EQ(engine->Routines().RunningCount(), 2u);
    engine->Step(0.1f);
    auto journal = TakeJournal();
    EXPECT_THAT(std::vector(journal.end() - 4, journal.end()), ElementsAre("a done", "b done", "H.LateUpdate", "H.Gui"));

    Time::SetTimeScale(0.5f);
    host->StartRoutine(Waiting("c", half, 1));
    // At half speed each step counts for 0.05 s: nine make 0.45, and the tenth reaches 0.5.
    for (int i = 0; i < 9; ++i) engine->Step(0.1f);
    EXPECT_EQ(engine->Routines().RunningCount(), 1u);
    engine->Step(0.1f);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
    Time::SetTimeScale(0);
    host->StartRoutine(Waiting("d", std::make_shared<WaitForSeconds>(0.0f), 1));
    engine->Step(0.1f);  // zero seconds still waits for the next frame, even with time stopped
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopOneOrAll) {
    auto a = host->StartRoutine(Waiting("a", nullptr, 5));
    auto b = host->StartRoutine(Waiting("b", nullptr, 5));
    host->StopRoutine(a);
    // Stopping takes effect at once, without waiting for a step.
    EXPECT_TRUE(a->IsDone());
    engine->Step(0.001f);
    host->StopAllRoutines();
    engine->Step(0.001f);
    auto journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a1"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b1"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b2"), 0);
    EXPECT_TRUE(b->IsDone());
}

RoutineTask StopsItself(Component& host) {
    Note("s0");
    co_yield nullptr;
    // The routine is running while it is stopped. It carries on to its next yield, so "s1" is
    // still noted, but it is never resumed after that.
    host.StopAllRoutines();
    Note("s1");
    co_yield nullptr;
    Note("s never");
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnHost) {
    auto r = host->StartRoutine(StopsItself(*host));
    engine->Step(0.001f);
    engine->Step(0.001f);
    auto journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s1"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "s never"), 0);
    EXPECT_TRUE(r->IsDone());
}

TEST_F(RoutineTest, RoutinesEndWithTheirHost) {
    struct Case {
        const char* what;
        std::function<void(RoutineTest&)> act;
        // The first note that must not appear. It is "r2" for the deferred Destroy, because the
        // object lives on until the end of the frame and "r1" may still run.
        const char* firstMissing;
    };
    const Case cases[] = {
        {"component disabled", [](RoutineTest& t) { t.host->SetEnabled(false); }, "r1"},
        {"object deactivated", [](RoutineTest& t) { t.hostObject->SetActive(false); }, "r1"},
        {"component destroyed", [](RoutineTest& t) { SceneObject::DestroyImmediate(t.host); }, "r1"},
        {"object destroyed at the end of the frame", [](RoutineTest& t) { SceneObject::Destroy(t.hostObject); }, "r2"},
    };
    for (const auto& c : cases) {
        // Each case disables or destroys the host, so the next one needs a new engine and host.
        // TearDown comes first because the fixture is already set up.
        TearDown();
        SetUp();
        auto r = host->StartRoutine(Waiting("r", std::make_shared<WaitForSeconds>(0.0f), 3));
        c.act(*this);
        engine->Step(0.001f);
        if (!host->IsDestroyed()) {
            // Switching the host back on must not revive a routine that ended when it went off.
            host->SetEnabled(true);
            hostObject->SetActive(true);
        }
        engine->Step(0.001f);
        auto journal = TakeJournal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), c.firstMissing), 0) << c.what;
        EXPECT_TRUE(r->IsDone()) << c.what;
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveHostFails) {
    host->SetEnabled(false);
    EXPECT_EQ(host->StartRoutine(Waiting("r", nullptr, 1)), nullptr);
    EXPECT_EQ(CountLogs(LogType::Error), 1);
    // There is no "r0", so the routine's body never began.
    EXPECT_THAT(TakeJournal(), ElementsAre("H.OnDisable"));
}

RoutineTask AwaitOther(std::shared_ptr<Routine> other) {
    Note("outer waits");
    co_yield other;
    Note("outer resumes");
}

TEST_F(RoutineTest, ARoutineCanWaitForAnother) {
    auto inner = host->StartRoutine(Waiting("inner", nullptr, 2));
    host->StartRoutine(AwaitOther(inner));
    engine->Step(0.001f);
    engine->Step(0.001f);
    // The inner routine finishes in the second frame; the third leaves room for the outer one to
    // resume later, as only their order is checked.
    engine->Step(0.001f);
    auto journal = TakeJournal();
    auto done = std::find(journal.begin(), journal.end(), "inner done");
    auto resumed = std::find(journal.begin(), journal.end(), "outer resumes");
    ASSERT_NE(resumed, journal.end());
    EXPECT_LT(done, resumed);
}

RoutineTask Throws() {
    // Waiting once makes the exception surface inside Step and not inside StartRoutine.
    co_yield nullptr;
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    auto r = host->StartRoutine(Throws());
    engine->Step(0.001f);
    EXPECT_TRUE(r->IsDone());
    ASSERT_EQ(CountLogs(LogType::Exception), 1);
    EXPECT_EQ(logs.back().message, "routine broke");
}

}  // namespace
}  // namespace vornel::test
