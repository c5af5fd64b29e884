/*
 * Follows behaviour tree holders through a pool: GetAsset hands out an idle holder or builds one
 * from the asset registered under the key, and returnPoolItem stops it, restores its recorded
 * variables and takes it back. Three maps with the same keys carry the state: BehaviorDic has the
 * registered assets, BehaviorPool the idle holders, and BehaviorInitPara the starting values
 * recorded from the first holder built. Holders are children of the framework object until a user
 * moves them elsewhere. The PoolTest fixture provides the pool, with one asset already registered
 * under kSkillKey.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behavior/SharedIntList.h"
#include "platform/behavior/SharedSceneObject.h"
#include "platform/engine/Transform.h"
#include "src/combat/BehaviorExtension.h"
#include "src/combat/SharedEffectData.h"
#include "tests/combat/CombatTestSupport.h"

namespace vornel::game::test {
namespace {

using Ints = std::vector<std::int32_t>;

// Gives the names in the order they were recorded. A key without a record makes at() throw, which
// fails the test.
std::vector<std::string> RecordedNames(const BehaviorAsset& pool, const std::string& key) {
    std::vector<std::string> names;
    for (const auto& kv : pool.BehaviorInitPara.at(key)) names.push_back(kv->k);
    return names;
}

TEST_F(PoolTest, TheFrameworkRegistryFindsItByTypeName) {
    EXPECT_EQ(fw::ComponentRegistry::Get("BehaviorAsset"), pool);
}

TEST_F(PoolTest, AnUnregisteredKeyGivesNoneAndMakesNoPoolList) {
    EXPECT_EQ(pool->GetAsset("Assets/Game/BuildResources/behavior/Missing.asset"), nullptr);
    // A failed lookup must leave no empty entries behind, since a list in BehaviorPool is what
    // later lets a holder be returned under its key.
    EXPECT_TRUE(pool->BehaviorPool.empty());
    EXPECT_TRUE(pool->BehaviorInitPara.empty());
    EXPECT_TRUE(framework->Children().empty());
}

TEST_F(PoolTest, TheFirstRegistrationOfAKeyWins) {
    auto other = bt::TreeAsset::Parse(R"({"behaviorName": "Other"})", "Other.asset");
    pool->AddBehavior(kSkillKey, other);
    // A null asset is not stored, so the key stays free.
    pool->AddBehavior("k", nullptr);
    EXPECT_EQ(pool->BehaviorDic.at(kSkillKey), asset);
    EXPECT_FALSE(pool->BehaviorDic.contains("k"));
    EXPECT_EQ(pool->GetAsset(kSkillKey)->Name(), "Skill01");
}

TEST_F(PoolTest, AHolderIsAnActiveChildWithOneIdleTreeBoundToTheAsset) {
    auto holder = pool->GetAsset(kSkillKey);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Name(), "Skill01");
    EXPECT_EQ(holder->Parent(), framework);
    EXPECT_TRUE(holder->ActiveSelf());
    auto trees = holder->GetComponents<bt::BehaviorComponent>();
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0]->GetAsset(), asset);
    EXPECT_FALSE(trees[0]->StartWhenEnabled());
    Frames(2);
    EXPECT_FALSE(trees[0]->IsRunning());
    // Taking a holder creates the list for its key, still empty because nothing has been returned
    // yet.
    EXPECT_EQ(pool->BehaviorPool.at(kSkillKey).size(), 0u);
}

TEST_F(PoolTest, HoldersKeepTheirLocalPlacementWhenAdopted) {
    framework->GetTransform()->SetPosition(Vector3(10, 0, 0));
    auto holder = pool->GetAsset(kSkillKey);
    // The local position stays zero under a parent at x = 10, so the holder moves to 10 in the
    // world. Keeping its world position would have given a local x of -10.
    EXPECT_EQ(holder->GetTransform()->LocalPosition(), Vector3::zero);
    EXPECT_EQ(holder->GetTransform()->Position(), Vector3(10, 0, 0));
}

TEST_F(PoolTest, TwoTakesFromAnEmptyPoolBuildTwoHoldersAndRecordOnlyTheFirst) {
    auto a = pool->GetAsset(kSkillKey);
    ASSERT_TRUE(pool->BehaviorInitPara.contains(kSkillKey));
    const auto recorded = pool->BehaviorInitPara.at(kSkillKey);
    // Changed before the second holder is built: a record that was shared with the first holder,
    // or written again, would show 7 in place of 0.
    BehaviorExtension::SetVariableInt(TreeOf(a), "hp", 7);
    auto b = pool->GetAsset(kSkillKey);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(framework->Children().size(), 2u);
    EXPECT_EQ(pool->BehaviorInitPara.at(kSkillKey), recorded);
    EXPECT_EQ(RecordedNames(*pool, kSkillKey), (std::vector<std::string>{"gameObject", "hp", "targets", "effect"}));
    EXPECT_EQ(recorded[1]->v, Any(0));
    EXPECT_TRUE(recorded[0]->v.IsNone());
}

TEST_F(PoolTest, BuildingAHolderDirectlyAlsoRecordsOnceForItsKey) {
    // Building directly records the starting values but makes no list in BehaviorPool, so such a
    // holder cannot be returned under this key.
    auto holder = pool->GetBehaviorItem("direct", asset);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Parent(), framework);
    EXPECT_TRUE(pool->BehaviorInitPara.contains("direct"));
    EXPECT_FALSE(pool->BehaviorPool.contains("direct"));
    EXPECT_EQ(pool->GetBehaviorItem("direct", nullptr), nullptr);
}

TEST_F(PoolTest, ReturnedHoldersComeBackFirstInFirstOut) {
    auto a = pool->GetAsset(kSkillKey);
    auto b = pool->GetAsset(kSkillKey);
    ASSERT_TRUE(pool->returnPoolItem(kSkillKey, a));
    ASSERT_TRUE(pool->returnPoolItem(kSkillKey, b));
    EXPECT_EQ(pool->GetAsset(kSkillKey), a);
    EXPECT_EQ(pool->GetAsset(kSkillKey), b);
    // Both returned holders are out again, so the third take has to build a new one.
    auto c = pool->GetAsset(kSkillKey);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(PoolTest, AReturnedHolderIsStoppedResetDeactivatedAndAdopted) {
    auto entity = SceneObject::Create("Monster01");
    auto holder = pool->GetAsset(kSkillKey);
    // Moved under an entity, as a user of the holder would do; the return has to bring it back to
    // the framework object.
    holder->GetTransform()->SetParent(entity->GetTransform(), true);
    auto tree = TreeOf(holder);
    BehaviorExtension::SetVariableInt(tree, "hp", 7);
    BehaviorExtension::SetVariableSceneObject(tree, "gameObject", entity);
    BehaviorExtension::SetVariableIntList(tree, "targets", Ints{1});
    BehaviorExtension::SetVariableInt(tree, "extra", 5);  // not recorded: keeps its value
    tree->GetVariable<SharedEffectData>("effect")->Set(std::make_shared<EffectData>("fx_other"));
    tree->EnableBehavior();
    Frames(1);
    ASSERT_TRUE(tree->IsRunning());

    ASSERT_TRUE(pool->returnPoolItem(kSkillKey, holder));
    EXPECT_EQ(holder->Parent(), framework);
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_FALSE(tree->IsRunning());
    // The tree must be stopped outright: one that was merely paused could carry on at its old task
    // when handed out again.
    EXPECT_FALSE(tree->IsPaused());
    EXPECT_EQ(BehaviorExtension::GetVariableInt(tree, "hp"), 0);
    EXPECT_FALSE(tree->GetVariable("gameObject")->HasValue());
    // The recorded list comes back in full: {4, 8} replaces the {1} set above.
    EXPECT_EQ(tree->GetVariable<bt::SharedIntList>("targets")->Value(), (Ints{4, 8}));
    EXPECT_EQ(tree->GetVariable<SharedEffectData>("effect")->Value()->EffectAssetName, "fx_hit");
    EXPECT_EQ(BehaviorExtension::GetVariableInt(tree, "extra"), 5);

    auto again = pool->GetAsset(kSkillKey);
    EXPECT_EQ(again, holder);
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(BehaviorExtension::GetVariableInt(TreeOf(again), "hp"), 0);
    Frames(1);
    // Activating the holder again does not start its tree; that takes another EnableBehavior.
    EXPECT_FALSE(tree->IsRunning());
}

// A return has to be refused before anything is changed, so each refused holder must still have
// its parent, its running tree and its hp of 7.
TEST_F(PoolTest, RefusedReturnsLeaveTheHolderWhereItIs) {
    auto entity = SceneObject::Create("Monster01");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<SceneObject>()> make;
        std::string key;
    };
    // The make functions run inside the loop and not here, so each item is created just before its
    // own refusal.
    const std::vector<Case> cases = {
        {"no behaviour component", [] { return SceneObject::Create("plain"); }, kSkillKey},
        {"key never handed out", [&] { return pool->GetBehaviorItem("direct", asset); }, "direct"},
        {"key never registered", [&] { return pool->GetAsset(kSkillKey); }, "unknown"},
    };
    pool->GetAsset(kSkillKey);  // the pool list of kSkillKey exists from here on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = c.make();
        item->GetTransform()->SetParent(entity->GetTransform(), true);
        // There is no tree on the plain object of the first case, hence the checks for null below.
        auto tree = TreeOf(item);
        if (tree) {
            BehaviorExtension::SetVariableInt(tree, "hp", 7);
            tree->EnableBehavior();
        }
        EXPECT_FALSE(pool->returnPoolItem(c.key, item));
        EXPECT_EQ(item->Parent(), entity);
        EXPECT_TRUE(item->ActiveSelf());
        if (tree) {
            EXPECT_TRUE(tree->IsRunning());
            EXPECT_EQ(BehaviorExtension::GetVariableInt(tree, "hp"), 7);
        }
    }
    EXPECT_FALSE(pool->returnPoolItem(kSkillKey, nullptr));
    // The null return above was made under a key that has a list, and still nothing was queued.
    EXPECT_TRUE(pool->BehaviorPool.at(kSkillKey).empty());
}

TEST_F(PoolTest, AHolderReturnedTwiceIsHandedOutOnce) {
    auto a = pool->GetAsset(kSkillKey);
    EXPECT_TRUE(pool->returnPoolItem(kSkillKey, a));
    // The second return also reports success but does not queue the holder again. Queued twice, it
    // would be handed to two users at once.
    EXPECT_TRUE(pool->returnPoolItem(kSkillKey, a));
    EXPECT_EQ(pool->BehaviorPool.at(kSkillKey).size(), 1u);
    EXPECT_EQ(pool->GetAsset(kSkillKey), a);
    EXPECT_NE(pool->GetAsset(kSkillKey), a);
}

TEST_F(PoolTest, AnIdleHolderDestroyedBySomeoneElseIsSkipped) {
    auto a = pool->GetAsset(kSkillKey);
    auto b = pool->GetAsset(kSkillKey);
    pool->returnPoolItem(kSkillKey, a);
    pool->returnPoolItem(kSkillKey, b);
    // This holder is at the front of the queue, so the next take meets it first and has to step
    // over it.
    SceneObject::DestroyImmediate(a);
    EXPECT_EQ(pool->GetAsset(kSkillKey), b);
    auto c = pool->GetAsset(kSkillKey);
    ASSERT_TRUE(c);
    // The queue is empty by now, so this holder is newly built and not the destroyed one.
    EXPECT_FALSE(IsNull(c));
    EXPECT_NE(c, b);
}

}  // namespace
}  // namespace vornel::game::test
