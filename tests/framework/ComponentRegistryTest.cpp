/*
 * Exercises the static ComponentRegistry mostly through components added to a live scene object,
 * so that registration and removal happen as side effects of adding and destroying. Lookups by C++
 * type and by reflected name both answer with the earliest match, and shutdown walks the entries
 * in reverse. The registry is shared by the whole process, so the absolute counts expected here
 * rely on the fixture's engine teardown leaving it empty between tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/ComponentRegistry.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/SettingComponent.h"
#include "tests/framework/EngineFixture.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

// Notes its shutdown in a shared journal; can be told to fail.
class Journaled : public FrameworkComponent {
public:
    void OnShutdown(ShutdownType type) override {
        journal->push_back(name + ":" + std::to_string(static_cast<int>(type)));
        // The journal entry is written before the throw, so a failing component still shows that
        // it was reached.
        if (fail) throw std::runtime_error(name + " failed");
    }
    // Borrowed, and dereferenced without a check: set it before the component shuts down and keep
    // the vector alive until then.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool fail = false;
};

class SpecialEvents : public EventComponent {};

using ComponentRegistryTest = test::EngineFixture;

TEST_F(ComponentRegistryTest, ComponentsRegisterWhenAddedAndAreFoundByType) {
    auto events = root->AddComponent<EventComponent>();
    auto settings = root->AddComponent<SettingComponent>();

    EXPECT_EQ(ComponentRegistry::Count(), 2);
    EXPECT_EQ(ComponentRegistry::Get<EventComponent>(), events);
    EXPECT_EQ(ComponentRegistry::Get<SettingComponent>(), settings);
    EXPECT_EQ(ComponentRegistry::Get<FrameworkComponent>(), events);  // the first registered
    EXPECT_EQ(ComponentRegistry::Get<Journaled>(), nullptr);
}

TEST_F(ComponentRegistryTest, LookupByReflectedNameFollowsTheBases) {
    auto settings = root->AddComponent<SettingComponent>();
    auto special = root->AddComponent<SpecialEvents>();  // not reflected itself: Type() is its base's

    EXPECT_EQ(ComponentRegistry::Get("SettingComponent"), settings);
    EXPECT_EQ(ComponentRegistry::Get("EventComponent"), special);
    // Both components have this base, so registration order decides.
    EXPECT_EQ(ComponentRegistry::Get("FrameworkComponent"), settings);
    EXPECT_EQ(ComponentRegistry::Get("NoSuchComponent"), nullptr);
    // This names a real component class, but none was added, and the two present do not derive
    // from it.
    EXPECT_EQ(ComponentRegistry::Get("BaseComponent"), nullptr);
}

TEST_F(ComponentRegistryTest, TheFirstOfATypeWinsUntilItIsDestroyed) {
    auto first = root->AddComponent<EventComponent>();
    auto other = SceneObject::Create("Other");
    auto second = other->AddComponent<EventComponent>();
    auto subclass = other->AddComponent<SpecialEvents>();

    EXPECT_EQ(ComponentRegistry::Get<EventComponent>(), first);
    SceneObject::DestroyImmediate(first);
    // The subclass instance would match too, but it was registered after this one.
    EXPECT_EQ(ComponentRegistry::Get<EventComponent>(), second);
    // Destroying the object takes both of its components with it, so the count falls to 0.
    SceneObject::DestroyImmediate(other);
    EXPECT_EQ(ComponentRegistry::Get<EventComponent>(), nullptr);
    EXPECT_EQ(ComponentRegistry::Count(), 0);
}

TEST_F(ComponentRegistryTest, DeferredDestroyUnregistersAtTheEndOfTheFrame) {
    auto events = root->AddComponent<EventComponent>();
    SceneObject::Destroy(events);
    engine->Step(0.016f);
    EXPECT_EQ(ComponentRegistry::Get<EventComponent>(), nullptr);
}

TEST_F(ComponentRegistryTest, AComponentOutsideASharedPointerIsRefused) {
    test::LogCapture log;
    // An object on the stack has no shared owner, so the registry has no shared pointer to hand
    // out for it.
    EventComponent loose;
    ComponentRegistry::Register(loose);
    EXPECT_EQ(ComponentRegistry::Count(), 0);
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

TEST_F(ComponentRegistryTest, RegisteringTwiceKeepsOneEntry) {
    auto events = root->AddComponent<EventComponent>();
    // AddComponent has already registered it, so this call is the duplicate.
    ComponentRegistry::Register(*events);
    EXPECT_EQ(ComponentRegistry::Count(), 1);
}

TEST_F(ComponentRegistryTest, ShutdownAllRunsInReverseOrderAndSurvivesAFailure) {
    std::vector<std::string> journal;
    for (const char* name : {"a", "b", "c"}) {
        auto c = root->AddComponent<Journaled>();
        c->journal = &journal;
        c->name = name;
        // The failure sits in the middle, so the test sees both the component shut down before it
        // and the one after it.
        c->fail = std::string(name) == "b";
    }

    // The exception comes out only after the walk is complete: "a" is journaled although "b" threw
    // before it. The 2 in each entry is the integer value of ShutdownType::Quit.
    EXPECT_THROW(ComponentRegistry::ShutdownAll(ShutdownType::Quit), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:2", "b:2", "a:2"}));
}

}  // namespace
}  // namespace vornel::fw
