/*
 * Follows entities through loading, showing, hiding and reuse from the pool, and through the ways
 * this can end early: a cancel, a failure, destruction from outside and shutdown. The manager's
 * own state and the journal change as the work is done, whereas events wait in the queue for a
 * later step. The counts of instances and loaded assets show whether what a show took was given
 * back.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/FrameworkException.h"
#include "tests/entity_manager/EntityFixture.h"

namespace vornel::fw::test {
namespace {

using ShowHideTest = EntityFixture;

TEST_F(ShowHideTest, ALoadedShowArrivesInALaterFrameWithItsUserData) {
    auto group = AddGroup("Actor");
    // Taken before the call, to prove below that the event was delivered in a later frame.
    std::int32_t callFrame = Time::FrameCount();
    manager->ShowEntity<JournalLogic>(1, kHero, "Actor", Any("data"));
    // While the load runs, only IsLoadingEntity knows the id; the other queries answer as if it
    // did not exist, and no hook has run.
    EXPECT_TRUE(manager->IsLoadingEntity(1));
    EXPECT_FALSE(manager->HasEntity(1));
    EXPECT_EQ(manager->GetEntity(1), nullptr);
    EXPECT_TRUE(Journal().empty());

    // Waits for the event rather than the entity, so that both can be checked from here on.
    ASSERT_TRUE(StepUntil([&] { return !shown.empty(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GT(shown[0].frame, callFrame);
    EXPECT_EQ(shown[0].userData, Any("data"));
    EXPECT_GE(shown[0].duration, 0.0f);

    auto entity = manager->GetEntity(1);
    ASSERT_TRUE(entity);
    EXPECT_EQ(shown[0].entity, entity);
    EXPECT_EQ(entity->Id(), 1);
    EXPECT_EQ(entity->EntityAssetName(), kHero);
    EXPECT_EQ(entity->GetEntityGroup(), group);
    auto logic = LogicOf(entity);
    ASSERT_TRUE(logic);
    EXPECT_TRUE(logic->Available());
    EXPECT_TRUE(logic->Visible());
    // The links run both ways: the entity leads to its logic and the logic back to the entity.
    EXPECT_EQ(logic->GetEntity(), entity);
    EXPECT_EQ(logic->CachedTransform(), entity->Handle()->GetTransform());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:Init(data)", "1:Show(data)"}));

    // Below the group's holder, below the manager's instance root, below the manager's object.
    auto holder = group->Holder();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Name(), "Entity Group - Actor");
    EXPECT_EQ(entity->Handle()->Parent(), holder);
    EXPECT_EQ(holder->Parent()->Name(), "Entity Instances");
    EXPECT_EQ(holder->Parent()->Parent(), root);

    EXPECT_FALSE(manager->IsLoadingEntity(1));
    EXPECT_TRUE(manager->HasEntity(1));
    EXPECT_TRUE(manager->HasEntity(kHero));
    EXPECT_TRUE(manager->IsValidEntity(entity));
    EXPECT_EQ(manager->GetEntities(kHero), std::vector<std::shared_ptr<Entity>>{entity});
    EXPECT_EQ(manager->GetAllLoadedEntities(), std::vector<std::shared_ptr<Entity>>{entity});
    EXPECT_EQ(group->GetAllEntities(), std::vector<std::shared_ptr<Entity>>{entity});
    EXPECT_EQ(group->GetEntity(1), entity);
    EXPECT_EQ(group->GetEntity(kHero), entity);
    EXPECT_TRUE(group->HasEntity(kHero));
    EXPECT_EQ(group->InstanceCount(), 1);
    EXPECT_TRUE(failed.empty());
}

TEST_F(ShowHideTest, HideFiresTheEventAndTheNextShowTakesTheSameInstanceFromThePool) {
    auto group = AddGroup("Actor");
    auto first = ShowNow(1, kHero, "Actor", Any("a"));
    ASSERT_TRUE(first);
    // Kept apart from the entity, to recognise the scene object when the pool hands it out again.
    auto object = first->Handle();
    Deliver();

    manager->HideEntity(1, Any("bye"));
    // All of this holds as soon as the call returns, before any step: the id is gone, the object
    // is inactive and the logic is no longer available. Only the event and the recycling wait.
    EXPECT_FALSE(manager->HasEntity(1));
    EXPECT_FALSE(manager->IsValidEntity(first));
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(LogicOf(first)->Available());
    EXPECT_EQ(group->EntityCount(), 0);
    // These steps also run the update that recycles the instance. Until then the pool has no
    // unused instance for the next show to take.
    Deliver();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].entityId, 1);
    EXPECT_EQ(hidden[0].assetName, kHero);
    EXPECT_EQ(hidden[0].group, group);
    EXPECT_EQ(hidden[0].userData, Any("bye"));
    EXPECT_EQ(group->UnusedInstanceCount(), 1);  // recycled in the update after the hide

    // The pool hit shows during the call; its event still comes with the queue.
    shown.clear();
    manager->ShowEntity<JournalLogic>(2, kHero, "Actor", Any("b"));
    EXPECT_FALSE(manager->IsLoadingEntity(2));
    auto second = manager->GetEntity(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Handle(), object);
    // The pool reuses the Entity object as well as the scene object, so the old pointer first now
    // stands for entity 2. Code that keeps an entity pointer over a hide must check the id.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Id(), 2);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(shown.empty());
    Deliver();
    ASSERT_EQ(shown.size(), 1u);
    // Nothing was loaded, so the duration is exactly zero.
    EXPECT_EQ(shown[0].duration, 0.0f);
    EXPECT_EQ(shown[0].userData, Any("b"));
    // There is no "2:Init", because the logic stayed on the pooled instance and is set up once in
    // its life.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:Init(a)", "1:Show(a)", "1:Hide(bye)", "1:Recycle", "2:Show(b)"}));
    EXPECT_EQ(group->InstanceCount(), 1);
    EXPECT_EQ(resource->LoadedAssetCount(), 1);
}

TEST_F(ShowHideTest, ShowingWithAnotherLogicTypeReplacesThePooledLogic) {
    AddGroup("Actor");
    auto entity = ShowNow(1, kHero, "Actor");
    ASSERT_TRUE(entity);
    manager->HideEntity(1);
    // Recycles the instance, so that the next show finds it in the pool.
    engine->Step(0.02f);

    // The pool matches by asset and not by logic type: the same scene object comes back, but its
    // JournalLogic does not fit the request and gives way to a new OtherLogic.
    manager->ShowEntity<OtherLogic>(2, kHero, "Actor", Any("x"));
    ASSERT_TRUE(manager->HasEntity(2));
    auto object = manager->GetEntity(2)->Handle();
    EXPECT_EQ(object, entity->Handle());
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherLogic>(manager->GetEntity(2)->Logic()));
    engine->Step(0.02f);
    // Counted one frame later. A single logic then means that the old one was removed, not just
    // left unused beside the new one.
    EXPECT_EQ(object->GetComponents<EntityLogic>().size(), 1u);
    EXPECT_EQ(Journal().back(), "2:Show(x)");
    EXPECT_EQ(Journal()[Journal().size() - 2], "2:Init(x)");  // a new logic initialises once
}

TEST_F(ShowHideTest, ALogicTheTemplateCarriesIsUsedInsteadOfAddingOne) {
    Write("Assets/Entities/Carrier.tpl", R"({"name": "Carrier", "components": [{"type": "TestOtherLogic"}]})");
    AddGroup("Actor");
    // Asks for the base type EntityLogic. The OtherLogic in the template derives from it through
    // JournalLogic and so satisfies the request; adding another would make the count below 2.
    manager->ShowEntity(1, *TypeRegistry::Instance().Find<EntityLogic>(), "Assets/Entities/Carrier.tpl", "Actor");
    ASSERT_TRUE(StepUntil([&] { return manager->HasEntity(1); }));
    auto object = manager->GetEntity(1)->Handle();
    EXPECT_EQ(object->GetComponents<EntityLogic>().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OtherLogic>(manager->GetEntity(1)->Logic()));
}

TEST_F(ShowHideTest, HidingBeforeTheShowFinishesCancelsItCleanly) {
    AddGroup("Effect");
    manager->ShowEntity<JournalLogic>(5, kFx, "Effect");
    // Hiding an id that is still loading cancels the show, whereas hiding an unknown id throws.
    manager->HideEntity(5);
    EXPECT_FALSE(manager->IsLoadingEntity(5));
    EXPECT_FALSE(manager->HasEntity(5));
    // The cancel does not stop the load itself, so wait for it to end. The extra frames after it
    // give a late event or instance the chance to appear and fail the test.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(failed.empty());
    // No hide event either, since the entity was never shown.
    EXPECT_TRUE(hidden.empty());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(resource->LoadedAssetCount(), 0);  // the arrived template was released
    EXPECT_EQ(manager->GetEntityGroup("Effect")->InstanceCount(), 0);
    EXPECT_EQ(manager->GetEntityGroup("Effect")->Holder()->Children().size(), 0u);

    // The id is free again, and a cancelled load (of another asset) does not complete a later show of the id.
    manager->ShowEntity<JournalLogic>(6, kFx, "Effect", Any("first"));
    // Leaves two loads under way for id 6: the cancelled one for Fx and the wanted one for Hero.
    // If an arriving template were matched by id alone, Fx could complete the second show. The
    // user data, the asset name and the object name below would each reveal that.
    manager->HideEntity(6);
    manager->ShowEntity<JournalLogic>(6, kHero, "Effect", Any("second"));
    ASSERT_TRUE(StepUntil([&] { return manager->HasEntity(6) && resource->LoadingAssetCount() == 0; }));
    engine->Step(0.02f);
    Deliver();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].userData, Any("second"));
    EXPECT_EQ(manager->GetEntity(6)->EntityAssetName(), kHero);
    EXPECT_EQ(manager->GetEntity(6)->Handle()->Name(), "Hero");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"6:Init(second)", "6:Show(second)"}));
    // Only the Hero template stays loaded; the one for Fx was released when it arrived.
    EXPECT_EQ(resource->LoadedAssetCount(), 1);
    EXPECT_EQ(manager->GetEntityGroup("Effect")->InstanceCount(), 1);
}

TEST_F(ShowHideTest, CallerErrorsThrowAndNameTheCause) {
    AddGroup("Actor");
    ASSERT_TRUE(ShowNow(1, kHero, "Actor"));
    manager->ShowEntity<JournalLogic>(2, kHero, "Actor");  // loading
    // Holds a call that must throw and the pieces of text its message must contain. The pieces are
    // searched for one by one, so the wording between them is free to change.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> tokens;
    };
    // Id 1 is shown, 2 is loading, 3 is free and 96 to 99 are unknown. No engine step runs in this
    // test after the show of 2, so it is still loading in each case.
    const std::vector<Case> cases = {
        {"shown id", [&] { manager->ShowEntity<JournalLogic>(1, kFx, "Actor"); }, {"entity 1", "already shown"}},
        {"loading id", [&] { manager->ShowEntity<JournalLogic>(2, kFx, "Actor"); }, {"entity 2", "already loading"}},
        {"unknown group", [&] { manager->ShowEntity<JournalLogic>(3, kFx, "Nope"); }, {"entity 3", "'Nope'"}},
        {"empty asset", [&] { manager->ShowEntity<JournalLogic>(3, "", "Actor"); }, {"entity 3", "asset name"}},
        {"unknown type", [&] { manager->ShowEntity(3, "NoSuchLogic", kFx, "Actor"); }, {"'NoSuchLogic'"}},
        {"not a logic", [&] { manager->ShowEntity(3, "SceneObject", kFx, "Actor"); }, {"'SceneObject'"}},
        {"hide unknown", [&] { manager->HideEntity(99); }, {"entity 99"}},
        {"hide null", [&] { manager->HideEntity(std::shared_ptr<Entity>()); }, {"null"}},
        {"attach to itself", [&] { manager->AttachEntity(1, 1); }, {"entity 1", "own parent"}},
        {"attach unknown child", [&] { manager->AttachEntity(98, 1); }, {"entity 98"}},
        {"attach to unknown", [&] { manager->AttachEntity(1, 97); }, {"entity 97"}},
        {"attach loading", [&] { manager->AttachEntity(2, 1); }, {"entity 2", "not shown"}},
        {"detach unknown", [&] { manager->DetachEntity(96); }, {"entity 96"}},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const FrameworkException& e) {
            for (const auto& token : c.tokens)
                EXPECT_NE(std::string(e.what()).find(token), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_TRUE(manager->HasEntity(1));
    EXPECT_TRUE(manager->IsLoadingEntity(2));
    // The refused shows of id 3 left nothing behind, neither an entity nor a pending load.
    EXPECT_FALSE(manager->HasEntity(3) || manager->IsLoadingEntity(3));
    EXPECT_FALSE(manager->AddEntityGroup("Actor", 1, 1, 1, 1));  // exists: nothing changes
    EXPECT_FALSE(manager->AddEntityGroup("", 1, 1, 1, 1));
    // An existing or empty name just returns false, but a negative interval throws, and the group
    // must not exist afterwards.
    EXPECT_THROW(manager->AddEntityGroup("Bad", -1, 1, 1, 1), FrameworkException);
    EXPECT_THROW(manager->GetEntityGroup("Actor")->SetInstanceCapacity(-1), FrameworkException);
    EXPECT_FALSE(manager->HasEntityGroup("Bad"));
}

TEST_F(ShowHideTest, AShowThatCannotCompleteFiresTheFailureEvent) {
    Write("Assets/Entities/Note.txt", "not a template");
    Write("Assets/Entities/Broken.tpl", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
    AddGroup("Actor");
    struct Case {
        std::string asset;
        std::string logic;
        std::string token;
    };
    // The cases fail at different stages: the asset cannot be loaded, it is no template, building
    // it meets an unknown component type, or the logic cannot be added to the finished object.
    const std::vector<Case> cases = {
        {"Assets/Entities/Missing.tpl", "TestJournalLogic", "Missing.tpl"},
        {"Assets/Entities/Note.txt", "TestJournalLogic", "not an object template"},
        {"Assets/Entities/Broken.tpl", "TestJournalLogic", "NoSuchComponent"},
        // The base logic has no constructor, so it cannot be added to a template without one.
        {kFx, "EntityLogicBase", "cannot add the entity logic 'EntityLogicBase'"},
    };
    ExceptionCapture quiet;  // the engine logs the refused component type
    // Each case gets its own id, 10 to 13, so one that stayed registered could not disturb the
    // next.
    std::int32_t id = 10;
    for (const auto& c : cases) {
        failed.clear();
        // Sends the asset name along as user data, to check that it comes back with the failure.
        manager->ShowEntity(id, c.logic, c.asset, "Actor", Any(c.asset));
        ASSERT_TRUE(StepUntil([&] { return !failed.empty(); })) << c.asset;
        EXPECT_EQ(failed[0].entityId, id);
        EXPECT_EQ(failed[0].assetName, c.asset);
        EXPECT_EQ(failed[0].groupName, "Actor");
        EXPECT_EQ(failed[0].userData, Any(c.asset));
        EXPECT_NE(failed[0].message.find(c.token), std::string::npos) << failed[0].message;
        EXPECT_FALSE(manager->IsLoadingEntity(id));
        EXPECT_FALSE(manager->HasEntity(id));
        ++id;
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager->GetEntityGroup("Actor")->InstanceCount(), 0);
    // Holds for the last case too, where the template itself loads and only the logic is refused:
    // the instance and the asset both have to be given back.
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    // A failed id can be shown again.
    EXPECT_TRUE(ShowNow(10, kFx, "Actor"));
}

TEST_F(ShowHideTest, ShownEntitiesUpdateEveryFrameUntilHidden) {
    AddGroup("Actor");
    auto entity = ShowNow(1, kHero, "Actor");
    ASSERT_TRUE(entity);
    auto logic = LogicOf(entity);
    // Half speed makes the two arguments of OnUpdate differ: a step of 0.02 real seconds passes
    // 0.01 scaled seconds.
    Time::SetTimeScale(0.5f);
    // The steps inside ShowNow may already have updated the logic, so the test counts from here.
    int before = logic->updates;
    engine->Step(0.02f);
    engine->Step(0.02f);
    EXPECT_EQ(logic->updates, before + 2);
    EXPECT_FLOAT_EQ(logic->lastElapse, 0.01f);
    EXPECT_FLOAT_EQ(logic->lastRealElapse, 0.02f);
    manager->HideEntity(1);
    engine->Step(0.02f);
    EXPECT_EQ(logic->updates, before + 2);
    // The time scale is shared static state, so it is set back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(ShowHideTest, AnEntityDestroyedByOthersIsForgotten) {
    AddGroup("Actor");
    auto entity = ShowNow(1, kHero, "Actor");
    ASSERT_TRUE(entity);
    LogCapture log;
    // Destroys the scene object without telling the manager, which has to notice by itself in the
    // frames below.
    SceneObject::Destroy(entity->Handle());
    engine->Step(0.02f);
    engine->Step(0.02f);
    EXPECT_FALSE(manager->HasEntity(1));
    EXPECT_EQ(manager->GetEntityGroup("Actor")->EntityCount(), 0);
    EXPECT_EQ(manager->GetEntityGroup("Actor")->InstanceCount(), 0);
    // The destroyed instance was the only one of its template, so the template is released with
    // it.
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    ASSERT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_NE(log.entries[0].second.find("entity 1"), std::string::npos);
    EXPECT_TRUE(ShowNow(1, kHero, "Actor"));  // the id is free
}

TEST_F(ShowHideTest, ShutdownHidesEverythingWithoutEventsAndDestroysTheInstances) {
    AddGroup("Actor");
    auto entity = ShowNow(1, kHero, "Actor");
    ASSERT_TRUE(ShowNow(2, kFx, "Actor"));
    manager->AttachEntity(2, 1);
    manager->ShowEntity<JournalLogic>(3, kFx, "Actor");  // loading
    Deliver();
    Journal().clear();
    auto object = entity->Handle();

    manager->OnShutdown(ShutdownType::None);
    EXPECT_EQ(manager->EntityCount(), 0);
    EXPECT_FALSE(manager->IsLoadingEntity(3));
    // The child is detached and hidden before its parent, as in a normal hide, but the hide hooks
    // get the shutdown flag. Both recycles are already in the journal before the next step, so
    // shutdown does not leave them to a later update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"2:DetachFrom(1,none)", "1:Detached(2,none)", "2:Hide(shutdown)",
                                                   "1:Hide(shutdown)", "2:Recycle", "1:Recycle"}));
    engine->Step(0.02f);
    // The shared pointer is still set, so IsNull has to ask whether the engine object behind it
    // was destroyed.
    EXPECT_TRUE(IsNull(object));
    EXPECT_EQ(manager->GetEntityGroup("Actor")->InstanceCount(), 0);
    EXPECT_TRUE(hidden.empty());
    EXPECT_THROW(manager->ShowEntity<JournalLogic>(4, kFx, "Actor"), FrameworkException);
    // The load behind entity 3 may end only after the shutdown. Its template must be released then
    // as well, which the count of zero below confirms.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    engine->Step(0.02f);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

}  // namespace
}  // namespace vornel::fw::test
