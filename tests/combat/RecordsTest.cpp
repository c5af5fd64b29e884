/*
 * Checks the combat records directly in C++, with neither a Lua host nor a running engine: how a
 * skill result is viewed as its own class, what fresh records hold, and how tree asset JSON fills
 * them. The lookups by type or kind name depend on process-wide registries, which the fixture
 * fills before each test. Beyond those, each test builds its own records and shares nothing with
 * the others.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behavior/SharedFloat.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/behavior/VariableKindRegistry.h"
#include "platform/core/Type.h"
#include "src/app/UserData.h"
#include "src/combat/AngerSkillResult.h"
#include "src/combat/BehaviorData.h"
#include "src/combat/BuffAddOrRemoveSkillResult.h"
#include "src/combat/BuffInfoSkillResult.h"
#include "src/combat/CombatTypes.h"
#include "src/combat/DamageSkillResult.h"
#include "src/combat/LoadBehaviorAllCompleteEventArgs.h"
#include "src/combat/LoadBehaviorCompleteEventArgs.h"
#include "src/combat/PropertyData.h"
#include "src/combat/SharedEffectData.h"
#include "src/combat/SharedEntityDataList.h"
#include "src/combat/SharedPropertyData.h"
#include "src/combat/StateSkillResult.h"

namespace vornel::game::test {
namespace {

class RecordsTest : public ::testing::Test {
protected:
    // Runs once per test in the same process, so RegisterCombatTypes has to tolerate being called
    // again.
    void SetUp() override { RegisterCombatTypes(); }
};

// Runs every record class against all four views. An empty view name equals none of the four, so
// for the buff info and base rows every view must be null; in particular, buff info does not count
// as a buff.
TEST_F(RecordsTest, EachViewGivesTheSameRecordOnlyForItsOwnClass) {
    struct Case {
        const char* name;
        std::shared_ptr<BaseSkillResult> record;
        const char* view;  // the one view that is not none, or "" for none
    };
    const std::vector<Case> cases = {
        {"damage", std::make_shared<DamageSkillResult>(), "asDamage"},
        {"anger", std::make_shared<AngerSkillResult>(), "asAnger"},
        {"state", std::make_shared<StateSkillResult>(), "asState"},
        {"buff", std::make_shared<BuffAddOrRemoveSkillResult>(), "asBuff"},
        {"buff info", std::make_shared<BuffInfoSkillResult>(), ""},
        {"base", std::make_shared<BaseSkillResult>(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& r = *c.record;
        // The views return different pointer types. Holding them as base pointers lets one loop
        // compare them all with the record.
        const std::vector<std::pair<std::string, std::shared_ptr<BaseSkillResult>>> views = {
            {"asDamage", r.asDamage()}, {"asAnger", r.asAnger()}, {"asState", r.asState()}, {"asBuff", r.asBuff()}};
        for (const auto& [name, view] : views) {
            if (name == c.view) {
                // Comparing shared pointers compares addresses, so a view that returned a copy
                // would fail here.
                EXPECT_EQ(view, c.record) << name;
            } else {
                EXPECT_EQ(view, nullptr) << name;
            }
        }
    }
}

// The view follows the object's class and not resultType, which scripts can set freely: an anger
// record marked Damage still has no damage view.
TEST_F(RecordsTest, TheKindFieldDoesNotDecideTheView) {
    auto anger = std::make_shared<AngerSkillResult>();
    anger->resultType = ResultType::Damage;
    EXPECT_EQ(anger->asDamage(), nullptr);
    auto damage = std::make_shared<DamageSkillResult>();
    damage->resultType = ResultType::State;
    EXPECT_EQ(damage->asDamage(), damage);
    // No shared pointer owns this local object, so there is nothing to share and the view is null,
    // even though the class matches.
    DamageSkillResult unshared;
    EXPECT_EQ(unshared.asDamage(), nullptr);
}

// AD is a pointer to a variable while the other fields are plain numbers, so it must exist from
// the start and belong to one record only. If two records shared it, writing one would change
// both.
TEST_F(RecordsTest, ANewPropertyDataHoldsZeroEverywhereWithADOwnFloatVariable) {
    auto data = std::make_shared<PropertyData>();
    ASSERT_TRUE(data->AD);
    EXPECT_TRUE(data->AD->HasValue());
    EXPECT_EQ(data->AD->Value(), 0.0f);
    EXPECT_NE(data->AD, std::make_shared<PropertyData>()->AD);
    const TypeInfo* type = TypeRegistry::Instance().Find("PropertyData");
    ASSERT_TRUE(type);
    // Reads the fields by name through the type registry, so a field that is missing there or
    // registered under another spelling fails too.
    for (const char* field : {"AP", "PDF", "MDF", "HP", "MP", "CritRate", "LCritRate", "TrueDamage", "DodgeRate",
                              "HitRate", "CDamage"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(type->Get(data.get(), field), Any(0.0));
    }
}

TEST_F(RecordsTest, ANewUserDataHasIdZeroAndNoValue) {
    UserData data;
    EXPECT_EQ(data.id, 0);
    EXPECT_TRUE(data.value.IsNone());
}

// The constructor takes other objects as well, such as the UserData here. GetTreeAsset then gives
// null, but the name and group are kept; the group is 0 when left out.
TEST_F(RecordsTest, BehaviorDataHonoursOnlyATreeAsset) {
    auto asset = bt::TreeAsset::Parse(R"({"behaviorName": "Skill01"})", "Skill01.asset");
    BehaviorData named(asset, "attack");
    EXPECT_EQ(named.GetTreeAsset(), asset);
    EXPECT_EQ(named.Group, 0);
    BehaviorData grouped(std::make_shared<UserData>(), "attack", 3);
    EXPECT_EQ(grouped.GetTreeAsset(), nullptr);
    EXPECT_EQ(grouped.Group, 3);
    EXPECT_EQ(grouped.BehaviorName, "attack");
}

// The name must match in three places: the registry key, KindName and the type's name. Two of the
// names begin with "Share" and not "Shared", and that spelling is the key.
TEST_F(RecordsTest, EveryGameKindIsRegisteredAndStartsWithoutAValue) {
    for (const char* kind : {"SharedEntityData", "SharedEntityDataList", "SharedBehaviorData", "SharedBehaviorDataList",
                             "SharedEffectData", "SharedPropertyData", "SharedUserData", "ShareSkillResult",
                             "ShareSkillResultList"}) {
        SCOPED_TRACE(kind);
        auto v = bt::VariableKindRegistry::Instance().Create(kind);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->KindName(), kind);
        EXPECT_FALSE(v->HasValue());
        EXPECT_TRUE(v->GetValue().IsNone());
        ASSERT_TRUE(v->Type());
        EXPECT_EQ(v->Type()->Name(), kind);
    }
}

// Fields left out of the JSON keep their defaults: Pet01 gives no id and gets -1, and stats gives
// only AP, so AD is still its own variable at 0. An explicit null leaves the variable without a
// value.
TEST_F(RecordsTest, TreeAssetsWriteRecordsAsTablesOfTheirFields) {
    auto asset = bt::TreeAsset::Parse(R"({"variables": [
        {"name": "effect", "kind": "SharedEffectData", "value": {"EffectAssetName": "fx_hit", "GroupName": "Effect"}},
        {"name": "show", "kind": "SharedEntityDataList",
         "value": [{"AssetName": "Monster01", "id": 12, "GroupName": "Monster"}, {"AssetName": "Pet01"}]},
        {"name": "stats", "kind": "SharedPropertyData", "value": {"AP": 3}},
        {"name": "empty", "kind": "ShareSkillResult", "value": null}]})",
                                          "records.asset");
    const auto& vars = asset->Variables();
    ASSERT_EQ(vars.size(), 4u);
    auto effect = std::dynamic_pointer_cast<const SharedEffectData>(vars[0])->Value();
    EXPECT_EQ(effect->EffectAssetName, "fx_hit");
    EXPECT_EQ(effect->GroupName, "Effect");
    // The pointer made by the cast is gone after this line, but the asset still owns the variable,
    // so the list remains valid.
    const auto& show = std::dynamic_pointer_cast<const SharedEntityDataList>(vars[1])->Value();
    ASSERT_EQ(show.size(), 2u);
    EXPECT_EQ(show[0]->id, 12);
    EXPECT_EQ(show[1]->AssetName, "Pet01");
    EXPECT_EQ(show[1]->id, -1);
    auto stats = std::dynamic_pointer_cast<const SharedPropertyData>(vars[2])->Value();
    EXPECT_EQ(stats->AP, 3.0f);
    EXPECT_EQ(stats->AD->Value(), 0.0f);
    EXPECT_FALSE(vars[3]->HasValue());
    // The field is called GroupName, so "Group" is unknown and parsing throws rather than dropping
    // it silently.
    EXPECT_THROW(bt::TreeAsset::Parse(
                     R"({"variables": [{"name": "e", "kind": "SharedEffectData", "value": {"Group": "x"}}]})", "bad"),
                 ContentError);
}

// Fill returns the record it was called on, so creating and filling can be chained in one
// expression.
TEST_F(RecordsTest, LoadEventRecordsHaveTheirOwnIdsAndKeepTheirFields) {
    EXPECT_NE(LoadBehaviorCompleteEventArgs::EventId(), LoadBehaviorAllCompleteEventArgs::EventId());
    auto progress = std::make_shared<LoadBehaviorCompleteEventArgs>();
    EXPECT_EQ(progress->Id(), LoadBehaviorCompleteEventArgs::EventId());
    EXPECT_EQ(progress->Fill(3, 10), progress);
    // Clear leaves the fields alone: 3 and 10 can still be read afterwards. In the same way, Fill
    // without arguments below does not touch Progress.
    progress->Clear();
    EXPECT_EQ(progress->Progress, 3);
    EXPECT_EQ(progress->MaxProgress, 10);
    auto all = std::make_shared<LoadBehaviorAllCompleteEventArgs>();
    all->Progress = 4;
    EXPECT_EQ(all->Fill(), all);
    EXPECT_EQ(all->Progress, 4);
    EXPECT_EQ(all->Id(), LoadBehaviorAllCompleteEventArgs::EventId());
}

}  // namespace
}  // namespace vornel::game::test
