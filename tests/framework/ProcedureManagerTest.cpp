/*
 * Drives ProcedureManager as a state machine and checks the exact order of the hooks it calls. The
 * test procedures write to one shared journal, so a single vector comparison covers both which
 * hooks ran and when. Optional actions inside the hooks request state changes at awkward moments:
 * during update, enter and leave. The usual path is AddProcedure, StartProcedure, Update and
 * finally Shutdown, and error cases check that a refused call leaves the current procedure as it
 * was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/framework/FrameworkException.h"
#include "platform/framework/ProcedureManager.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

// Writes every hook call as "<name>.<hook>" into a shared journal; tests script a procedure's
// behaviour through the optional actions.
class Recorded : public ProcedureBase {
public:
    // Keeps a reference to the journal, so the vector must outlive the procedure.
    Recorded(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

    void OnInit() override { Note("Init"); }
    void OnEnter() override {
        // The note is written before the action runs. If the action changes state, the journal
        // therefore shows this hook ahead of the Leave and Enter it sets off.
        Note("Enter");
        if (onEnter) onEnter(*this);
    }
    void OnUpdate(float elapse, float realElapse) override {
        // std::to_string prints floats with six decimals, so 0.5f appears as "0.500000" in the
        // expected journals.
        Note("Update(" + std::to_string(elapse) + "," + std::to_string(realElapse) + ")");
        if (onUpdate) onUpdate(*this);
    }
    void OnLeave(bool isShutdown) override {
        Note(isShutdown ? "Leave(shutdown)" : "Leave");
        if (onLeave) onLeave(*this);
    }
    void OnDestroy() override { Note("Destroy"); }

    template <class T>
    void Change() {
        // Public way into ChangeState, so that lambdas and test bodies can request a change on
        // behalf of this procedure.
        ChangeState<T>();
    }

    std::function<void(Recorded&)> onEnter, onUpdate, onLeave;

private:
    void Note(const std::string& hook) { journal_.push_back(name_ + "." + hook); }
    std::string name_;
    std::vector<std::string>& journal_;
};

class First : public Recorded {
public:
    explicit First(std::vector<std::string>& j) : Recorded("First", j) {}
    // Looks the description up at call time. The name lookup test registers First after SetUp has
    // already built the object, and this still finds it.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<First>(); }
};
class Second : public Recorded {
public:
    explicit Second(std::vector<std::string>& j) : Recorded("Second", j) {}
};
class Third : public Recorded {
public:
    explicit Third(std::vector<std::string>& j) : Recorded("Third", j) {}
};
// Used purely as a type argument for lookups that must fail; no instance is added to a manager
// here.
class Unregistered : public ProcedureBase {};

class ProcedureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        first = std::make_shared<First>(journal);
        second = std::make_shared<Second>(journal);
        third = std::make_shared<Third>(journal);
        manager.AddProcedure(first);
        manager.AddProcedure(second);
        manager.AddProcedure(third);
        // Drops the Init entries written by AddProcedure, so the tests start from an empty
        // journal.
        journal.clear();
    }

    // Declared before the procedures and the manager. Members are destroyed in reverse order, so
    // the journal is still alive while those objects go away.
    std::vector<std::string> journal;
    std::shared_ptr<First> first;
    std::shared_ptr<Second> second;
    std::shared_ptr<Third> third;
    ProcedureManager manager;
};

// Does not use the fixture, because SetUp would already have added the procedures and cleared
// their Init entries.
TEST(ProcedureManagerAddTest, AddingInitialisesInOrderAndRefusesBadProcedures) {
    std::vector<std::string> journal;
    ProcedureManager manager;
    auto first = std::make_shared<First>(journal);
    manager.AddProcedure(first);
    manager.AddProcedure(std::make_shared<Second>(journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Init", "Second.Init"}));
    EXPECT_EQ(first->Owner(), &manager);

    EXPECT_THROW(manager.AddProcedure(nullptr), FrameworkException);
    // A different object but the same type: a manager holds one procedure per type.
    EXPECT_THROW(manager.AddProcedure(std::make_shared<First>(journal)), FrameworkException);
    ProcedureManager other;
    // This time the type is new to the manager, but the object already has an owner. The counts
    // below show that none of the three refused calls added anything.
    EXPECT_THROW(other.AddProcedure(first), FrameworkException);
    EXPECT_EQ(manager.ProcedureCount(), 2);
    EXPECT_EQ(other.ProcedureCount(), 0);
}

TEST_F(ProcedureManagerTest, LookupIsByExactTypeAndByReflectedName) {
    // Registers the reflected name that the string overloads of GetProcedure and StartProcedure
    // search for.
    TypeBuilder<First>("ProcedureManagerTestFirst");
    EXPECT_EQ(manager.GetProcedure<Second>(), second);
    EXPECT_TRUE(manager.HasProcedure<Third>());
    EXPECT_FALSE(manager.HasProcedure<Unregistered>());
    EXPECT_EQ(manager.GetProcedure("ProcedureManagerTestFirst"), first);
    EXPECT_EQ(manager.GetProcedure("NoSuchProcedure"), nullptr);

    manager.StartProcedure("ProcedureManagerTestFirst");
    EXPECT_EQ(manager.CurrentProcedure(), first);
}

TEST_F(ProcedureManagerTest, StartEntersAndUpdateReachesOnlyTheCurrent) {
    EXPECT_EQ(manager.CurrentProcedure(), nullptr);
    manager.Update(1, 1);  // not running: nothing
    manager.StartProcedure<First>();
    manager.Update(0.5f, 0.25f);

    EXPECT_EQ(journal, (std::vector<std::string>{"First.Enter", "First.Update(0.500000,0.250000)"}));
    EXPECT_TRUE(first->IsCurrent());
    EXPECT_FALSE(second->IsCurrent());
}

TEST_F(ProcedureManagerTest, ChangeDuringUpdateLeavesAndEntersAtOnce) {
    first->onUpdate = [](Recorded& self) { self.Change<Second>(); };
    manager.StartProcedure<First>();
    // The change happens inside this call: First is left and Second entered before Update returns.
    // Second gets no update from the same tick, so its first one carries 3 and 4 from the next
    // call.
    manager.Update(1, 2);
    EXPECT_EQ(manager.CurrentProcedure(), second);
    manager.Update(3, 4);

    EXPECT_EQ(journal, (std::vector<std::string>{"First.Enter", "First.Update(1.000000,2.000000)", "First.Leave",
                                                 "Second.Enter", "Second.Update(3.000000,4.000000)"}));
}

TEST_F(ProcedureManagerTest, ChangeDuringEnterChainsOn) {
    first->onEnter = [](Recorded& self) { self.Change<Second>(); };
    second->onEnter = [](Recorded& self) { self.Change<Third>(); };
    // One start call runs through the whole chain. Each Enter action requests the next state while
    // the previous change is still under way, and Third is current when the call returns.
    manager.StartProcedure<First>();

    EXPECT_EQ(manager.CurrentProcedure(), third);
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Enter", "First.Leave", "Second.Enter", "Second.Leave",
                                                 "Third.Enter"}));
}

TEST_F(ProcedureManagerTest, ChangingToTheCurrentTypeReenters) {
    // A change to the same type is not treated as a no-op: the procedure gets a full Leave and
    // Enter.
    first->onUpdate = [](Recorded& self) { self.Change<First>(); };
    manager.StartProcedure<First>();
    manager.Update(0, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Enter", "First.Update(0.000000,0.000000)", "First.Leave",
                                                 "First.Enter"}));
}

TEST_F(ProcedureManagerTest, StartErrorsLeaveTheStateAsItWas) {
    EXPECT_THROW(manager.StartProcedure<Unregistered>(), FrameworkException);
    EXPECT_THROW(manager.StartProcedure("NoSuchProcedure"), FrameworkException);
    EXPECT_FALSE(manager.IsRunning());

    manager.StartProcedure<First>();
    // Starting is allowed once; afterwards the state moves through change requests. The refused
    // call must not disturb First.
    EXPECT_THROW(manager.StartProcedure<Second>(), FrameworkException);
    EXPECT_EQ(manager.CurrentProcedure(), first);
}

TEST_F(ProcedureManagerTest, ChangeToAnUnregisteredTypeThrowsAndKeepsTheCurrent) {
    first->onUpdate = [](Recorded& self) { self.Change<Unregistered>(); };
    manager.StartProcedure<First>();
    EXPECT_THROW(manager.Update(0, 0), FrameworkException);
    EXPECT_EQ(manager.CurrentProcedure(), first);
    // The last entry is still the update, so the target was looked up before First was left.
    // Leaving first would strand the manager without a valid state when the lookup fails.
    EXPECT_EQ(journal.back(), "First.Update(0.000000,0.000000)");
}

TEST_F(ProcedureManagerTest, RequestsFromAProcedureThatIsNotCurrentAreIgnored) {
    test::LogCapture log;
    manager.StartProcedure<First>();
    second->Change<Third>();  // a stale callback of a procedure that is not current
    EXPECT_EQ(manager.CurrentProcedure(), first);

    // Asks for Third while First is already being left for Second. That request must lose,
    // otherwise two changes would compete and the procedure entered would depend on nesting.
    first->onLeave = [](Recorded& self) { self.Change<Third>(); };
    first->onUpdate = [](Recorded& self) { self.Change<Second>(); };
    manager.Update(0, 0);
    EXPECT_EQ(manager.CurrentProcedure(), second);
    // One warning comes from the stale call on second, the other from the request made inside
    // First's Leave hook.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 2);
}

TEST_F(ProcedureManagerTest, AFailingEnterHookLeavesTheProcedureCurrent) {
    second->onEnter = [](Recorded&) { throw std::runtime_error("script error"); };
    first->onUpdate = [](Recorded& self) { self.Change<Second>(); };
    manager.StartProcedure<First>();
    EXPECT_THROW(manager.Update(0, 0), std::runtime_error);
    // The switch to Second is complete before its Enter hook throws. The exception reaches the
    // caller of Update, but there is no return to First.
    EXPECT_EQ(manager.CurrentProcedure(), second);

    journal.clear();
    manager.Update(1, 1);
    // The next tick goes on with a plain update; Enter is not tried again.
    EXPECT_EQ(journal, (std::vector<std::string>{"Second.Update(1.000000,1.000000)"}));
}

TEST_F(ProcedureManagerTest, ShutdownLeavesThenDestroysEveryProcedure) {
    manager.StartProcedure<Second>();
    journal.clear();
    manager.Shutdown();

    // The current procedure is left first, with the shutdown flag set, and then the procedures are
    // destroyed in the order they were added. First and Third were not current, so they get no
    // Leave.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Second.Leave(shutdown)", "First.Destroy", "Second.Destroy", "Third.Destroy"}));
    EXPECT_EQ(manager.CurrentProcedure(), nullptr);
    EXPECT_EQ(manager.ProcedureCount(), 0);
    // The fixture's own shared_ptr keeps First alive past the shutdown, which makes it possible to
    // see that the owner was reset.
    EXPECT_EQ(first->Owner(), nullptr);

    journal.clear();
    manager.Shutdown();  // a second shutdown has nothing left to do
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace vornel::fw
