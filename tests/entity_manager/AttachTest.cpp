/*
 * Checks what attaching, detaching and hiding do to the scene tree and in which order the logics
 * hear of it. SetUp shows three entities and then empties the journal, so a test reads just the
 * hooks its own calls cause. The same link is looked at from several sides: the journal, the
 * manager's parent and child queries, and the real parent of the scene object.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/FrameworkException.h"
#include "tests/entity_manager/EntityFixture.h"

namespace vornel::fw::test {
namespace {

// A hero (1) with an effect (2) and an effect on the effect (3).
class AttachTest : public EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        actors = AddGroup("Actor");
        effects = AddGroup("Effect");
        hero = ShowNow(1, kHero, "Actor");
        fx = ShowNow(2, kFx, "Effect");
        spark = ShowNow(3, kFx, "Effect");
        ASSERT_TRUE(hero && fx && spark);
        // Lets the events of the three shows go out now, so they do not mix with those a test
        // causes.
        Deliver();
        Journal().clear();
    }

    std::shared_ptr<EntityGroup> actors;
    std::shared_ptr<EntityGroup> effects;
    std::shared_ptr<Entity> hero;
    std::shared_ptr<Entity> fx;
    std::shared_ptr<Entity> spark;
};

TEST_F(AttachTest, TheChildMovesFirstThenTheParentHears) {
    manager->AttachEntity(2, 1, "Body/Hand", Any("a"));
    // The journal holds the name of the node that was found, not the path that was passed, so
    // "Body/Hand" appears as "Hand".
    EXPECT_EQ(Journal(), (std::vector<std::string>{"2:AttachTo(1,Hand,a)", "1:Attached(2,Hand,a)"}));
    EXPECT_EQ(fx->Handle()->Parent(), hero->Handle()->FindChild("Body/Hand"));
    EXPECT_EQ(manager->GetParentEntity(2), hero);
    EXPECT_EQ(manager->GetChildEntities(1), std::vector<std::shared_ptr<Entity>>{fx});

    Journal().clear();
    manager->DetachEntity(2, Any("d"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"2:DetachFrom(1,d)", "1:Detached(2,d)"}));
    // A detached entity goes back below the holder of its own group.
    EXPECT_EQ(fx->Handle()->Parent(), effects->Holder());
    EXPECT_EQ(manager->GetParentEntity(2), nullptr);
    EXPECT_TRUE(manager->GetChildEntities(1).empty());

    Journal().clear();
    manager->DetachEntity(2);  // no parent: nothing happens
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AttachTest, AttachingElsewhereDetachesFirstAndAMissingNodeMeansTheRoot) {
    manager->AttachEntity(2, 1, "Body");
    Journal().clear();
    LogCapture log;
    // Entity 2 still hangs on entity 1, so the manager detaches it first. No user data came with
    // the call, which is why the detach hooks write "none".
    manager->AttachEntity(2, 3, "NoSuchNode");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"2:DetachFrom(1,none)", "1:Detached(2,none)",
                                                   "2:AttachTo(3,Fx,none)", "3:Attached(2,Fx,none)"}));
    EXPECT_EQ(fx->Handle()->Parent(), spark->Handle());
    ASSERT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_NE(log.entries[0].second.find("'NoSuchNode'"), std::string::npos);

    // A transform node, and null for the root.
    manager->AttachEntity(3, 1, hero->Handle()->FindChild("Body")->GetTransform(), Any());
    EXPECT_EQ(spark->Handle()->Parent(), hero->Handle()->FindChild("Body"));
    manager->DetachChildEntities(1);
    manager->AttachEntity(3, 1, std::shared_ptr<Transform>());
    EXPECT_EQ(spark->Handle()->Parent(), hero->Handle());
}

TEST_F(AttachTest, AnEntityCannotBecomeItsOwnAncestor) {
    manager->AttachEntity(2, 1);
    manager->AttachEntity(3, 2);
    Journal().clear();
    // The chain is 3 on 2 on 1, so attaching 1 to 3 closes a loop over two links and attaching 1
    // to 2 over one. Both are refused before a hook runs.
    EXPECT_THROW(manager->AttachEntity(1, 3), FrameworkException);
    EXPECT_THROW(manager->AttachEntity(1, 2), FrameworkException);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(manager->GetParentEntity(1), nullptr);
}

TEST_F(AttachTest, HidingAParentHidesItsChildrenFirst) {
    manager->AttachEntity(2, 1, "Body/Hand");
    manager->AttachEntity(3, 2);
    Journal().clear();
    manager->HideEntity(1, Any("bye"));
    // The deepest entity goes first: 3 leaves 2 and hides, then 2 leaves 1 and hides, then 1
    // hides. The user data of the one call reaches each step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"3:DetachFrom(2,bye)", "2:Detached(3,bye)", "3:Hide(bye)",
                                                   "2:DetachFrom(1,bye)", "1:Detached(2,bye)", "2:Hide(bye)",
                                                   "1:Hide(bye)"}));
    EXPECT_EQ(manager->EntityCount(), 0);
    EXPECT_EQ(fx->Handle()->Parent(), effects->Holder());
    EXPECT_EQ(spark->Handle()->Parent(), effects->Holder());
    Deliver();
    ASSERT_EQ(hidden.size(), 3u);
    EXPECT_EQ(hidden[0].entityId, 3);
    EXPECT_EQ(hidden[1].entityId, 2);
    EXPECT_EQ(hidden[2].entityId, 1);
    EXPECT_EQ(hidden[2].userData, Any("bye"));
    EXPECT_EQ(effects->UnusedInstanceCount(), 2);
    EXPECT_EQ(actors->UnusedInstanceCount(), 1);

    // Hiding a child detaches it from its parent, which stays shown.
    ASSERT_TRUE(ShowNow(1, kHero, "Actor"));
    ASSERT_TRUE(ShowNow(2, kFx, "Effect"));
    manager->AttachEntity(2, 1);
    Journal().clear();
    manager->HideEntity(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"2:DetachFrom(1,none)", "1:Detached(2,none)", "2:Hide(none)"}));
    EXPECT_TRUE(manager->HasEntity(1));
    EXPECT_TRUE(manager->GetChildEntities(1).empty());
}

}  // namespace
}  // namespace vornel::fw::test
