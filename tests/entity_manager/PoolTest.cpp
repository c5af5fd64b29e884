#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/entity_manager/EntityFixture.h"

namespace vornel::fw::test {
namespace {

using PoolTest = EntityFixture;

TEST_F(PoolTest, APoolKeepsNoMoreInstancesThanItsCapacity) {
    auto group = AddGroup("Few", 1, 1000, 1000);
    auto a = ShowNow(1, kFx, "Few");
    auto b = ShowNow(2, kFx, "Few");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->Handle(), b->Handle());
    EXPECT_EQ(group->InstanceCount(), 2);  // shown instances count, and are never released
    auto first = Ref<SceneObject>(a->Handle());
    auto second = Ref<SceneObject>(b->Handle());

    manager->HideEntity(1);
    manager->HideEntity(2);
    engine->Step(0.02f);  // recycles both: the first finds the pool over capacity and is released
    EXPECT_EQ(group->InstanceCount(), 1);
    EXPECT_EQ(group->UnusedInstanceCount(), 1);
    EXPECT_TRUE(first.IsNull());
    EXPECT_FALSE(second.IsNull());
    EXPECT_EQ(resource->LoadedAssetCount(), 1);

    // A lower capacity releases at once, and the template goes with the last instance.
    group->SetInstanceCapacity(0);
    EXPECT_EQ(group->InstanceCount(), 0);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    engine->Step(0.02f);
    EXPECT_TRUE(second.IsNull());
}

TEST_F(PoolTest, WithoutCapacityEveryShowMakesANewInstance) {
    auto group = AddGroup("Friends", 0);
    auto a = ShowNow(1, kFx, "Friends");
    ASSERT_TRUE(a);
    auto object = Ref<SceneObject>(a->Handle());
    manager->HideEntity(1);
    engine->Step(0.02f);
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(group->InstanceCount(), 0);
    auto b = ShowNow(2, kFx, "Friends");
    ASSERT_TRUE(b);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:Init(none)", "1:Show(none)", "1:Hide(none)", "1:Recycle",
                                                   "2:Init(none)", "2:Show(none)"}));
}

// An unused instance is released at the first timed release at which it has been unused for the expire time.
TEST_F(PoolTest, UnusedInstancesExpireAtTheTimedReleases) {
    struct Case {
        float interval;
        float expire;
        float earliest;  // seconds after the recycle
        float latest;
    };
    const std::vector<Case> cases = {
        {1.0f, 0.0f, 0.0f, 1.25f},
        {1.0f, 1.5f, 1.5f, 2.75f},
        {0.5f, 3.0f, 3.0f, 3.75f},
    };
    // A shown entity keeps the template cached, so the shows below complete in the next frame and each group's
    // release clock is at a known phase when its instance is recycled.
    AddGroup("Warm");
    ASSERT_TRUE(ShowNow(100, kFx, "Warm"));
    std::int32_t id = 1;
    for (const auto& c : cases) {
        std::string name = "Expiring" + std::to_string(id);
        auto group = AddGroup(name, 10, c.interval, c.expire);
        auto entity = ShowNow(id, kFx, name);
        ASSERT_TRUE(entity);
        auto object = Ref<SceneObject>(entity->Handle());
        manager->HideEntity(id);
        engine->Step(0.25f);  // recycled in this frame
        ASSERT_EQ(group->UnusedInstanceCount(), 1);
        float recycled = Time::RealtimeSinceStartup();
        float released = -1;
        for (int i = 0; i < 40 && released < 0; ++i) {
            engine->Step(0.25f);
            if (object.IsNull()) released = Time::RealtimeSinceStartup() - recycled;
        }
        EXPECT_GE(released, c.earliest) << name;
        EXPECT_LE(released, c.latest) << name;
        EXPECT_EQ(group->InstanceCount(), 0) << name;
        ++id;
    }
    EXPECT_EQ(resource->LoadedAssetCount(), 1);  // held by the warm entity only
}

TEST_F(PoolTest, AnInstanceInUseIsNeverReleased) {
    auto group = AddGroup("Busy", 0, 0.25f, 0);
    auto entity = ShowNow(1, kFx, "Busy");
    ASSERT_TRUE(entity);
    for (int i = 0; i < 8; ++i) engine->Step(0.25f);
    EXPECT_TRUE(manager->HasEntity(1));
    EXPECT_EQ(group->InstanceCount(), 1);
    EXPECT_TRUE(entity->Handle());
}

}  // namespace
}  // namespace vornel::fw::test
