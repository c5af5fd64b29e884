/*
 * Follows trigger contacts through enter, stay and exit by moving a sphere into and out of a box
 * trigger and stepping the engine. Both objects carry a component that writes to a shared journal,
 * and Step() returns and empties it, so each expectation sees the contacts of one frame. Further
 * tests cover disabled and destroyed colliders, ignored layers, receivers found by reflection and
 * pairs without a trigger. The journal's order counts: the zone's entry comes before its
 * partner's.
 */
#include <gmock/gmock.h>

#include <optional>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/physics/TriggerListener.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string>& Contacts() {
    static std::vector<std::string> journal;
    return journal;
}

// An exit is still reported after the other collider was destroyed; such a partner is written as
// "(gone)" and not asked for its name.
std::string NameOf(const std::shared_ptr<Collider>& c) { return IsNull(c) ? "(gone)" : c->Name(); }

// Journals contacts as "<object>.<Phase>(<other>)" through the C++ interface.
class ContactJournal : public Component, public TriggerListener {
public:
    void OnTriggerEnter(const std::shared_ptr<Collider>& other) override { Note("Enter", other); }
    void OnTriggerStay(const std::shared_ptr<Collider>& other) override { Note("Stay", other); }
    void OnTriggerExit(const std::shared_ptr<Collider>& other) override { Note("Exit", other); }

private:
    void Note(const std::string& phase, const std::shared_ptr<Collider>& other) {
        Contacts().push_back(Name() + "." + phase + "(" + NameOf(other) + ")");
    }
};

// The same through reflected methods, as a script-side component would.
class ScriptedContacts : public Component {
public:
    // The engine finds the two methods below through this TypeInfo, as the class does not
    // implement TriggerListener.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<ScriptedContacts>(); }
    void OnTriggerEnter(const std::shared_ptr<Collider>& other) {
        Contacts().push_back(Name() + ".enter(" + NameOf(other) + ")");
    }
    void OnTriggerExit(const std::shared_ptr<Collider>& other) {
        Contacts().push_back(Name() + ".exit(" + NameOf(other) + ")");
    }
};

class TriggerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPhysicsTypes();
        // The registry lasts longer than one test, so a second registration is avoided.
        if (!TypeRegistry::Instance().Find<ScriptedContacts>())
            TypeBuilder<ScriptedContacts>("TestScriptedContacts")
                .Base<Component>()
                .Method("OnTriggerEnter", &ScriptedContacts::OnTriggerEnter)
                .Method("OnTriggerExit", &ScriptedContacts::OnTriggerExit);
        Contacts().clear();
        zone = Make<BoxCollider>("zone", {0, 0, 0});
        // The faces are at 2 and -2 on each axis, far from the walker that starts at x = 10 with a
        // radius of 0.5.
        zone->SetSize({4, 4, 4});
        zone->SetIsTrigger(true);
        zone->GetSceneObject()->AddComponent<ContactJournal>();
        walker = Make<SphereCollider>("walker", {10, 0, 0});
        walker->GetSceneObject()->AddComponent<ContactJournal>();
    }

    template <class C>
    static std::shared_ptr<C> Make(const std::string& name, const Vector3& position) {
        auto o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        return o->AddComponent<C>();
    }

    // One fixed step per frame.
    std::vector<std::string> Step() {
        engine->Step(0.02f);
        return std::exchange(Contacts(), {});
    }

    std::shared_ptr<BoxCollider> zone;
    std::shared_ptr<SphereCollider> walker;
};

TEST_F(TriggerTest, ContactsEnterStayAndExitOverFixedSteps) {
    EXPECT_THAT(Step(), IsEmpty());
    walker->GetTransform()->SetPosition({1, 0, 0});
    // Both sides are told, although only the zone is a trigger.
    EXPECT_THAT(Step(), ElementsAre("zone.Enter(walker)", "walker.Enter(zone)"));
    EXPECT_THAT(Step(), ElementsAre("zone.Stay(walker)", "walker.Stay(zone)"));
    EXPECT_THAT(Step(), ElementsAre("zone.Stay(walker)", "walker.Stay(zone)"));
    // The sphere reaches back to 2.4 - 0.5 = 1.9, just inside the face.
    walker->GetTransform()->SetPosition({2.4f, 0, 0});  // still touching the face at x = 2
    EXPECT_THAT(Step(), ElementsAre("zone.Stay(walker)", "walker.Stay(zone)"));
    walker->GetTransform()->SetPosition({10, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("zone.Exit(walker)", "walker.Exit(zone)"));
    EXPECT_THAT(Step(), IsEmpty());
    // A frame without a fixed step reports nothing; the next fixed step does.
    walker->GetTransform()->SetPosition({0, 0, 0});
    // Frame time adds up: 0.005 is short of a fixed step, and the 0.015 below brings it to the
    // 0.02 at which one runs.
    engine->Step(0.005f);
    EXPECT_THAT(std::exchange(Contacts(), {}), IsEmpty());
    engine->Step(0.015f);
    EXPECT_THAT(std::exchange(Contacts(), {}), ElementsAre("zone.Enter(walker)", "walker.Enter(zone)"));
}

TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsTheContact) {
    walker->GetTransform()->SetPosition({0, 0, 0});
    // Opens the contact that the following lines end; its enter entries are not checked.
    Step();
    walker->SetEnabled(false);
    EXPECT_THAT(Step(), ElementsAre("zone.Exit(walker)", "walker.Exit(zone)"));
    walker->SetEnabled(true);
    EXPECT_THAT(Step(), ElementsAre("zone.Enter(walker)", "walker.Enter(zone)"));
    walker->GetSceneObject()->SetActive(false);  // its object hears nothing while inactive
    EXPECT_THAT(Step(), ElementsAre("zone.Exit(walker)"));
    walker->GetSceneObject()->SetActive(true);
    // The contact opens again here, so that destroying the walker has one to end.
    Step();
    SceneObject::DestroyImmediate(walker->GetSceneObject());
    // The walker's own journal component went with its object, so the zone alone reports the exit.
    EXPECT_THAT(Step(), ElementsAre("zone.Exit((gone))"));
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(TriggerTest, ReflectedReceiversIgnoredLayersAndTheSameObject) {
    // It stands inside the zone, while the walker remains at x = 10 and adds no entries.
    auto scripted = Make<SphereCollider>("scripted", {0, 0, 0});
    scripted->GetSceneObject()->AddComponent<ScriptedContacts>();
    // A second collider on the zone's own object never touches the zone.
    zone->GetSceneObject()->AddComponent<SphereCollider>();
    EXPECT_THAT(Step(), ElementsAre("zone.Enter(scripted)", "scripted.enter(zone)"));
    scripted->GetSceneObject()->SetLayer(5);
    Physics::IgnoreLayerCollision(0, 5);
    // Layer pairs have no order: what was set as (0, 5) reads back as (5, 0), and the call below
    // lifts it the same way.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 0));
    // Ignoring the layers ends a contact that is already open, and both sides get their exit.
    EXPECT_THAT(Step(), ElementsAre("zone.Exit(scripted)", "scripted.exit(zone)"));
    Physics::IgnoreLayerCollision(5, 0, false);
    EXPECT_THAT(Step(), ElementsAre("zone.Enter(scripted)", "scripted.enter(zone)"));
}

// Moves a transform in FixedUpdate.
class FixedMover : public Component {
public:
    void FixedUpdate() override {
        if (target) GetTransform()->SetPosition(*target);
        // Cleared after use, so each target moves the object in one fixed step only.
        target.reset();
    }
    std::optional<Vector3> target;
};

// The fixed step has to run FixedUpdate before it takes the transforms and works out contacts;
// otherwise the enter would come a step late.
TEST_F(TriggerTest, AStepsContactsSeeTheMovesOfItsFixedUpdate) {
    auto mover = walker->GetSceneObject()->AddComponent<FixedMover>();
    engine->Step(0.02f);
    // Drops whatever the warm-up frame reported, so that only the step with the move is judged.
    Contacts().clear();
    mover->target = Vector3(0, 0, 0);
    EXPECT_THAT(Step(), ElementsAre("zone.Enter(walker)", "walker.Enter(zone)"));
}

// A pair needs at least one trigger to be reported. The two overlap at the origin, but neither is
// one.
TEST_F(TriggerTest, TwoSolidCollidersAreNoContact) {
    zone->SetIsTrigger(false);
    walker->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_THAT(Step(), IsEmpty());
}

}  // namespace
}  // namespace vornel::test
