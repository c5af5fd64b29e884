/*
 * Gives the entity manager tests a running engine with a manager, a journal of logic hooks and
 * lists of the events raised. Hooks write to the journal as they run, while events reach shown,
 * failed and hidden only when an engine step delivers the queue. A test therefore steps the
 * engine, through ShowNow, Deliver or directly, before it reads those lists. The journal outlives
 * a single test, so SetUp empties it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/EntityLogic.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/entity/HideEntityCompleteEventArgs.h"
#include "platform/framework/entity/ShowEntityFailureEventArgs.h"
#include "platform/framework/entity/ShowEntitySuccessEventArgs.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {

// What the logics of a test heard, in order: "<id>:<hook>(<arguments>)".
inline std::vector<std::string>& Journal() {
    // A local static of an inline function is one object for the whole program, so the logics and
    // the tests that include this header share the same list.
    static std::vector<std::string> journal;
    return journal;
}

// A logic that writes every hook into the journal (OnUpdate only counts).
class JournalLogic : public EntityLogic {
public:
    // Finds the entry made by RegisterTestLogics, so that must have run before. OtherLogic
    // overrides this again, or it would report itself as a JournalLogic.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<JournalLogic>(); }

    // Counts the OnUpdate calls; the two fields below keep the arguments of the latest one, so
    // scaled and real time can be compared.
    int updates = 0;
    float lastElapse = 0;
    float lastRealElapse = 0;

protected:
    std::string Who() const {
        // The id is read when the hook runs, not stored. A pooled logic shown first as 1 and later
        // as 2 writes "1:" and then "2:"; without an entity it writes "0:".
        auto e = GetEntity();
        return std::to_string(e ? e->Id() : 0) + ":";
    }
    static std::string IdOf(const std::shared_ptr<EntityLogic>& logic) {
        auto e = logic ? logic->GetEntity() : nullptr;
        return e ? std::to_string(e->Id()) : "?";
    }
    static std::string NodeOf(const std::shared_ptr<Transform>& t) { return t ? t->Name() : "?"; }

    void OnInit(const Any& userData) override {
        EntityLogic::OnInit(userData);
        Journal().push_back(Who() + "Init(" + userData.ToString() + ")");
    }
    void OnShow(const Any& userData) override {
        EntityLogic::OnShow(userData);
        Journal().push_back(Who() + "Show(" + userData.ToString() + ")");
    }
    void OnHide(bool isShutdown, const Any& userData) override {
        // Written before the base hook runs, unlike OnShow, which writes after it. On shutdown the
        // word "shutdown" takes the place of the user data.
        Journal().push_back(Who() + "Hide(" + (isShutdown ? "shutdown" : userData.ToString()) + ")");
        EntityLogic::OnHide(isShutdown, userData);
    }
    void OnRecycle() override { Journal().push_back(Who() + "Recycle"); }
    // The entry starts with the child and names the parent in brackets. Entity 2 put on the node
    // Hand of entity 1 with "a" gives "2:AttachTo(1,Hand,a)", and OnAttached on the parent gives
    // the mirror image, "1:Attached(2,Hand,a)".
    void OnAttachTo(const std::shared_ptr<EntityLogic>& parent, const std::shared_ptr<Transform>& node,
                    const Any& userData) override {
        EntityLogic::OnAttachTo(parent, node, userData);
        Journal().push_back(Who() + "AttachTo(" + IdOf(parent) + "," + NodeOf(node) + "," + userData.ToString() + ")");
    }
    void OnAttached(const std::shared_ptr<EntityLogic>& child, const std::shared_ptr<Transform>& node,
                    const Any& userData) override {
        Journal().push_back(Who() + "Attached(" + IdOf(child) + "," + NodeOf(node) + "," + userData.ToString() + ")");
    }
    void OnDetachFrom(const std::shared_ptr<EntityLogic>& parent, const Any& userData) override {
        EntityLogic::OnDetachFrom(parent, userData);
        Journal().push_back(Who() + "DetachFrom(" + IdOf(parent) + "," + userData.ToString() + ")");
    }
    void OnDetached(const std::shared_ptr<EntityLogic>& child, const Any& userData) override {
        Journal().push_back(Who() + "Detached(" + IdOf(child) + "," + userData.ToString() + ")");
    }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        ++updates;
        lastElapse = elapseSeconds;
        lastRealElapse = realElapseSeconds;
    }
};

// A second logic type, to show an instance with another logic.
class OtherLogic : public JournalLogic {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<OtherLogic>(); }
};

// Runs in the SetUp of each test, so the early return keeps the two logics from being registered
// twice. JournalLogic comes first because OtherLogic names it as its base. The string names are
// what tests and templates use where no C++ type is given.
inline void RegisterTestLogics() {
    RegisterEntityManagerTypes();
    if (TypeRegistry::Instance().Find<JournalLogic>()) return;
    TypeBuilder<JournalLogic>("TestJournalLogic").Base<EntityLogic>().Constructor<>();
    TypeBuilder<OtherLogic>("TestOtherLogic").Base<JournalLogic>().Constructor<>();
}

// Keeps its own copy of the values, to be read after the handler has returned. The duration starts
// at -1 so that an unset one differs from the 0 of a show from the pool, and frame is the frame of
// delivery, not of the call.
struct ShownEvent {
    std::shared_ptr<Entity> entity;
    float duration = -1;
    Any userData;
    std::int32_t frame = 0;
};

// Names the asset and group as text and has no entity, since a failed show leaves none behind.
struct FailedEvent {
    std::int32_t entityId = 0;
    std::string assetName;
    std::string groupName;
    std::string message;
    Any userData;
};

struct HiddenEvent {
    std::int32_t entityId = 0;
    std::string assetName;
    std::shared_ptr<EntityGroup> group;
    Any userData;
};

// An engine with the resource manager, an event component and the entity manager, two templates in the content
// folder (a hero with the nodes Body/Hand, an effect) and the events the manager raised.
class EntityFixture : public ResourceFixture {
protected:
    static constexpr const char* kHero = "Assets/Entities/Hero.tpl";
    static constexpr const char* kFx = "Assets/Entities/Fx.tpl";

    void SetUp() override {
        RegisterTestLogics();
        ResourceFixture::SetUp();
        Journal().clear();
        Write(kHero, R"({"name": "Hero", "children": [{"name": "Body", "children": [{"name": "Hand"}]}]})");
        Write(kFx, R"({"name": "Fx"})");
        events = root->AddComponent<EventComponent>();
        manager = root->AddComponent<EntityComponent>();
        // The cast is unchecked and relies on events with this id being of this class. The
        // handlers capture the fixture itself, so they must not run once it is gone.
        events->Subscribe(ShowEntitySuccessEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto s = std::static_pointer_cast<ShowEntitySuccessEventArgs>(e);
            shown.push_back({s->Entity, s->Duration, s->UserData, Time::FrameCount()});
        });
        events->Subscribe(ShowEntityFailureEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto f = std::static_pointer_cast<ShowEntityFailureEventArgs>(e);
            failed.push_back({f->EntityId, f->EntityAssetName, f->EntityGroupName, f->ErrorMessage, f->UserData});
        });
        events->Subscribe(HideEntityCompleteEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            auto h = std::static_pointer_cast<HideEntityCompleteEventArgs>(e);
            hidden.push_back({h->EntityId, h->EntityAssetName, h->EntityGroup, h->UserData});
        });
    }
    void TearDown() override {
        // Lets go of the two components before the base class takes down what they live in.
        manager.reset();
        events.reset();
        ResourceFixture::TearDown();
    }

    // The order differs from AddEntityGroup: capacity comes first here, the interval first there.
    // AddGroup("Few", 1, 1000, 1000) means one instance and 1000 seconds for both times. A name
    // already in use fails the expectation.
    std::shared_ptr<EntityGroup> AddGroup(const std::string& name, int capacity = 5, float interval = 60,
                                          float expire = 60) {
        EXPECT_TRUE(manager->AddEntityGroup(name, interval, capacity, expire, 100));
        return manager->GetEntityGroup(name);
    }

    // Shows with JournalLogic and steps until the show is over; the entity, or null when it failed.
    std::shared_ptr<Entity> ShowNow(std::int32_t id, const std::string& asset, const std::string& group,
                                    const Any& userData = {}) {
        manager->ShowEntity<JournalLogic>(id, asset, group, userData);
        // Loading ends on success and on failure alike, so only the GetEntity below tells them
        // apart. The event of the show may still be queued on return; call Deliver before reading
        // shown or failed.
        EXPECT_TRUE(StepUntil([&] { return !manager->IsLoadingEntity(id); })) << "entity " << id << " never loaded";
        return manager->GetEntity(id);
    }

    // Steps until the events queued so far are delivered.
    void Deliver() {
        // Takes no step when the queue is empty, so do not count on it to advance a frame. The
        // limit of three stops a test whose events keep coming from looping forever.
        for (int i = 0; i < 3 && events->QueuedCount() > 0; ++i) engine->Step(0.02f);
    }

    // Null for a null entity and for a logic of another kind; an OtherLogic passes, as it derives
    // from JournalLogic.
    static std::shared_ptr<JournalLogic> LogicOf(const std::shared_ptr<Entity>& e) {
        return e ? std::dynamic_pointer_cast<JournalLogic>(e->Logic()) : nullptr;
    }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<EntityComponent> manager;
    std::vector<ShownEvent> shown;
    std::vector<FailedEvent> failed;
    std::vector<HiddenEvent> hidden;
};

}  // namespace vornel::fw::test
