/*
 * Drives the tree pool, the tree component and the combat records from Lua chunks, and compares
 * what each chunk returns, by position, with Any values. The fixture registers the types, clears
 * the global variables, starts the Lua host and then adds the skill tree to the pool, leaving KEY
 * and ASSET as Lua globals for the chunks. Many tests take a holder with GetAsset and work on the
 * BehaviorComponent it carries. Names assigned without "local" outlive their chunk, so tests in
 * several steps keep the holder or tree in globals, and some advance the frames with Step in
 * between.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/GlobalVariables.h"
#include "src/combat/BehaviorAsset.h"
#include "src/combat/CombatTypes.h"
#include "tests/combat/CombatTestSupport.h"
#include "tests/lua/LuaHostFixture.h"

namespace vornel::game::test {
namespace {

// The Lua host with the behaviour asset component in the registry and the skill tree registered from Lua.
class LuaCombatTest : public LuaHostFixture {
protected:
    // The order matters: the chunk at the end reaches ClientApp.BehaviorAsset, so the types must
    // be registered and the host must be up with its components before it runs.
    void SetUp() override {
        RegisterCombatTypes();
        // The global set is a singleton shared by the tests of one process. Without the clear,
        // names such as "round" that another test sets would still be there.
        bt::GlobalVariables::Instance()->Clear();
        LuaHostFixture::SetUp();
        // The JSON goes into a Lua long bracket, so its quotes and line breaks need no escaping.
        // It must therefore never contain two closing square brackets in a row, which would end
        // the string early.
        Run(std::string("KEY = '") + kSkillKey + "'\nASSET = TreeAsset.Parse([[" + kSkillAsset +
            "]], 'Skill01.asset')\nClientApp.BehaviorAsset:AddBehavior(KEY, ASSET)");
    }
    // The pool is put on root before the base class adds its own components, so it already exists
    // while those are being added.
    void AddComponents() override {
        pool = root->AddComponent<BehaviorAsset>();
        LuaHostFixture::AddComponents();
    }

    std::shared_ptr<BehaviorAsset> pool;
};

// Follows one holder through a whole cycle: take, feed, run, return, take again. The variables
// "aim" and "angry" are not declared in the skill tree, so their setters have to create them,
// while "hp" and "gameObject" are declared there.
TEST_F(LuaCombatTest, ScriptsTakeFeedRunAndReturnATree) {
    Run(R"(
        holder = ClientApp.BehaviorAsset:GetAsset(KEY)
        tree = holder:GetComponent("BehaviorComponent")
        tree:SetVariableInt("hp", 7)
        tree:SetVariableSceneObject("gameObject", holder)
        tree:SetVariableVector3("aim", 1, 2, 3)
        tree:SetVariableBool("angry", true)
        tree:EnableBehavior()
    )");
    // rawequal bypasses any equality metamethod, so the scene object must come back as the very
    // same Lua value that was stored. BehaviorExtension offers the same read as a plain function
    // taking the tree first, and must agree with the method.
    auto r = Run(R"(
        local aim = tree:GetVariableVector3("aim")
        return tree:GetVariableInt("hp"), rawequal(tree:GetVariable("gameObject").Value, holder), aim.y,
            tree:GetVariableBool("angry"), BehaviorExtension.GetVariableInt(tree, "hp"), tree:IsRunning()
    )");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], Any(7));
    EXPECT_EQ(r[1], Any(true));
    EXPECT_EQ(r[2], Any(2.0));
    EXPECT_EQ(r[3], Any(true));
    EXPECT_EQ(r[4], Any(7));
    EXPECT_EQ(r[5], Any(true));

    // The global "tree" still points at the component of the first holder. As the pool hands that
    // same holder out again, the reads show the state after the return: hp is back from 7 to the
    // asset's 0 and the tree has stopped. A key that was never added gives false and nil instead
    // of an error.
    r = Run(R"(
        local returned = ClientApp.BehaviorAsset:returnPoolItem(KEY, holder)
        local again = ClientApp.BehaviorAsset:GetAsset(KEY)
        return returned, rawequal(again, holder), tree:GetVariableInt("hp"), tree:IsRunning(),
            ClientApp.BehaviorAsset:returnPoolItem("nobody", holder), ClientApp.BehaviorAsset:GetAsset("nobody")
    )");
    // A call at the end of a Lua return passes on all its results, so a count of six also shows
    // that the unknown key gives exactly one nil and not an empty result.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0], Any(true));
    EXPECT_EQ(r[1], Any(true));
    EXPECT_EQ(r[2], Any(0));
    EXPECT_EQ(r[3], Any(false));
    EXPECT_EQ(r[4], Any(false));
    EXPECT_TRUE(r[5].IsNone());
}

// Looks inside the pool after one take and return. All four variables of the skill tree are
// recorded, including gameObject, which has no value in the asset. The lists count from zero,
// unlike Lua tables: recorded[1] is the second variable, hp, and entry [0] of the pool is the
// holder just returned.
TEST_F(LuaCombatTest, PoolMapsAndRecordedValuesAreReadable) {
    auto r = Run(R"(
        local a = ClientApp.BehaviorAsset:GetAsset(KEY)
        ClientApp.BehaviorAsset:returnPoolItem(KEY, a)
        local pool = ClientApp.BehaviorAsset
        local recorded = pool.BehaviorInitPara[KEY]
        local kv = BehaviorAsset.KV("hp", 3)
        return recorded.Count, recorded[1].k, recorded[1].v, rawequal(pool.BehaviorPool[KEY][0], a),
            rawequal(pool.BehaviorDic[KEY], ASSET), kv.k, kv.v
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], Any(4));
    EXPECT_EQ(r[1], Any("hp"));
    EXPECT_EQ(r[2], Any(0));
    EXPECT_EQ(r[3], Any(true));
    EXPECT_EQ(r[4], Any(true));
    EXPECT_EQ(r[5], Any("hp"));
    EXPECT_EQ(r[6], Any(3));
}

// Listeners are removed by function identity, so a script must keep the function it registered.
// The fresh function passed to the first UnRegisterOnEvent matches nothing, and onHit still hears
// the next event.
TEST_F(LuaCombatTest, EventsFromTheTreeReachLuaUntilTheSameFunctionIsUnregistered) {
    Run(R"(
        got = {}
        tree = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        function onHit(arg) got[#got + 1] = "one " .. tostring(arg) end
        tree:RegisterOnEvent("Hit", onHit)
        tree:RegisterOnEventTwo("Hit", function(a, b) got[#got + 1] = "two " .. a .. b end)
        tree:SendObjectEvent("Hit", 5)
        tree:SendEvent("Hit", "x", "y")
        tree:UnRegisterOnEvent("Hit", function(arg) end)  -- another function: nothing changes
        tree:SendObjectEvent("Hit", 6)
        tree:UnRegisterOnEvent("Hit", onHit)
        tree:SendObjectEvent("Hit", 7)
    )");
    // SendObjectEvent with 5 reaches the one-argument listener and SendEvent with x and y the
    // two-argument one. The 6 arrives because the wrong function removed nothing; the 7 leaves no
    // entry because onHit is gone by then.
    EXPECT_EQ(Run("return table.concat(got, ';')")[0], Any("one 5;two xy;one 6"));
}

// The listener returns the holder while the tree's own task is still sending the event, so the
// pool must cope with a reset in the middle of a tick.
TEST_F(LuaCombatTest, ATreeTaskReportsBackThroughRegisterOnEvent) {
    Run(R"(
        local asset = TreeAsset.Parse([[{
          "variables": [{"name": "hp", "kind": "SharedInt", "value": 0}],
          "root": {"type": "Sequence", "children": [
            {"type": "Wait", "variables": {"seconds": 0.1}},
            {"type": "SendTreeEvent", "variables": {"eventName": "Done", "argument1": {"ref": "hp"}}}]}}]],
            "report.asset")
        ClientApp.BehaviorAsset:AddBehavior("report", asset)
        holder = ClientApp.BehaviorAsset:GetAsset("report")
        tree = holder:GetComponent("BehaviorComponent")
        reported = {}
        tree:RegisterOnEvent("Done", function(hp)
            reported[#reported + 1] = hp
            -- handing the holder back from inside its own tick
            returned = ClientApp.BehaviorAsset:returnPoolItem("report", holder)
        end)
        tree:SetVariableInt("hp", 7)
        tree:EnableBehavior()
    )");
    // Three steps of 0.05 make 0.15 seconds, enough to pass the 0.1 second wait and reach the
    // sending task.
    Step(3, 0.05f);
    auto r = Run("return #reported, reported[1], returned, holder.activeSelf, tree:GetVariableInt('hp')");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], Any(1));
    // The listener got 7 because the reference to hp was resolved before the return reset it; the
    // read after the steps gives 0.
    EXPECT_EQ(r[1], Any(7));
    EXPECT_EQ(r[2], Any(true));
    EXPECT_EQ(r[3], Any(false));
    EXPECT_EQ(r[4], Any(0));
    // Another 0.25 seconds would be enough for a second report if the returned tree were still
    // ticking or had started over.
    Step(5, 0.05f);
    EXPECT_EQ(Run("return #reported")[0], Any(1));
}

// Pausing goes through the manager, without naming the tree. The skill tree waits 100 seconds, so
// it cannot finish by itself during the test and IsRunning at the end depends on the pause alone.
TEST_F(LuaCombatTest, PauseBehaviorAllTreesFromTheScheduler) {
    Run(R"(
        tree = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        tree:EnableBehavior()
        BehaviorManager.Instance:PauseBehaviorAllTrees(true)
    )");
    EXPECT_EQ(Run("return tree:IsPaused(), BehaviorManager.Instance.TreeCount")[0], Any(true));
    // Lets frames pass while paused, so that the tree has to survive them and still be running
    // once the pause is lifted.
    Step(2);
    auto r = Run(R"(
        BehaviorManager.Instance:PauseBehaviorAllTrees(false)
        return tree:IsRunning(), tree:IsPaused()
    )");
    EXPECT_EQ(r[0], Any(true));
    EXPECT_EQ(r[1], Any(false));
}

// The set starts empty, so each setter creates its variable and picks the kind: SetVariableInt
// makes a SharedInt. The plain Lua table {4, 8} becomes a list with a Count of 2.
TEST_F(LuaCombatTest, GlobalSettersAreMethodsOfTheGlobalSet) {
    Run(R"(
        local g = GlobalVariables.Instance
        g:SetVariableInt("round", 2)
        g:SetVariableIntList("ids", {4, 8})
        g:SetVariableFloat("speed", 0.5)
    )");
    auto r = Run(R"(
        local g = GlobalVariables.Instance
        return g:GetVariable("round").Value, g:GetVariable("ids").Value.Count, g:GetVariable("speed").Value,
            g:GetVariable("round").KindName
    )");
    EXPECT_EQ(r[0], Any(2));
    EXPECT_EQ(r[1], Any(2));
    EXPECT_EQ(r[2], Any(0.5));
    EXPECT_EQ(r[3], Any("SharedInt"));
}

// Neither holder is returned, so a and b are separate trees. Reading "targets" gives a's live
// list: adding 15 grows it from two to three, while b keeps its copy of two. A Lua table is copied
// as well, so the later "y" does not show. Only the list is copied, not its records: b's first
// entry is still the same EntityData.
TEST_F(LuaCombatTest, ListSettersCopyWhatTheyAreGiven) {
    auto r = Run(R"(
        local a = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        local b = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        local source = a:GetVariable("targets").Value
        b:SetVariableIntList("targets", source)
        source:Add(15)
        local names = {"x"}
        b:SetVariableStringList("names", names)
        names[2] = "y"
        local first = EntityData()
        b:SetVariableEntityDataList("show", {first})
        return b:GetVariable("targets").Value.Count, a:GetVariable("targets").Value.Count,
            b:GetVariable("names").Value.Count, rawequal(b:GetVariable("show").Value[0], first)
    )");
    EXPECT_EQ(r[0], Any(2));
    EXPECT_EQ(r[1], Any(3));
    EXPECT_EQ(r[2], Any(1));
    EXPECT_EQ(r[3], Any(true));
}

// The setter wraps the payload in a UserData with id 100 and keeps the table itself, not a
// converted copy. One built directly starts with id 0 and no value.
TEST_F(LuaCombatTest, UserDataKeepsTheScriptValueAsItIs) {
    auto r = Run(R"(
        local tree = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        local payload = { skill = 3 }
        tree:SetVariableUserData("user", payload)
        local data = tree:GetVariable("user").Value
        local own = UserData()
        return data.id, rawequal(data.value, payload), own.id, own.value
    )");
    EXPECT_EQ(r[0], Any(100));
    EXPECT_EQ(r[1], Any(true));
    EXPECT_EQ(r[2], Any(0));
    EXPECT_TRUE(r[3].IsNone());
}

// Each result goes through tostring, since table.concat rejects nil and booleans. Assigning
// stats.AD.Value writes into the existing variable, whereas assigning stats.AD swaps in another
// one, hence 15.0 and then 2.0. The Lua table given to removeIDs turns into an array that counts
// from zero, so index 1 holds 4.
TEST_F(LuaCombatTest, RecordsAreBuiltAndReadFromLua) {
    auto r = Run(R"(
        local out = {}
        local function put(v) out[#out + 1] = tostring(v) end
        local show = EntityData("Monster01", "Monster", "monster.logic", nil)
        show.id = 12
        local damage = DamageSkillResult()
        damage.pid, damage.resultType, damage.HP, damage.Type, damage.anger = 12, ResultType.Damage, 30, 2, 5
        damage.targetEffect = show
        put(rawequal(damage.asDamage, damage)); put(damage.asAnger); put(damage.Type); put(damage.targetEffect.id)
        local anger = AngerSkillResult()
        anger.resultType = ResultType.Damage
        anger.Anger = 4
        put(anger.asDamage); put(anger.Anger); put(anger.resultType)
        local state = StateSkillResult()
        state.State = 9
        put(rawequal(state.asState, state)); put(state.State)
        local buff = BuffAddOrRemoveSkillResult()
        buff.Type, buff.action, buff.childName, buff.effect = 1, "add", "head", show
        buff.removeIDs = {3, 4}
        put(buff.removeIDs.Length); put(buff.removeIDs[1]); put(rawequal(buff.asBuff, buff)); put(buff.effect.AssetName)
        local effect = EffectData("fx_hit")
        effect.GroupName = "Effect"
        put(effect.EffectAssetName .. "/" .. effect.GroupName)
        local stats = PropertyData()
        stats.HP = 120
        stats.AD.Value = 15
        put(stats.HP); put(stats.AD.Value); put(stats.CDamage)
        stats.AD = SharedFloat(2)
        put(stats.AD.Value)
        local named = BehaviorData(ASSET, "attack")
        local grouped = BehaviorData(ASSET, "attack", 3)
        grouped.Group = 4
        put(named.Group); put(grouped.Group); put(rawequal(grouped.Behavior, ASSET)); put(grouped.BehaviorName)
        put(ResultType.BuffResult); put(BuffInfoSkillResult)
        local progress = LoadBehaviorCompleteEventArgs():Fill(2, 5)
        put(progress.Progress .. "/" .. progress.MaxProgress)
        put(progress:Id() == LoadBehaviorCompleteEventArgs.EventId)
        put(LoadBehaviorAllCompleteEventArgs.EventId ~= LoadBehaviorCompleteEventArgs.EventId)
        return table.concat(out, ",")
    )");
    // Float fields print with a decimal point and integers without. The "nil" after the 4 of
    // ResultType.BuffResult shows that BuffInfoSkillResult has no global in Lua.
    EXPECT_EQ(r[0], Any("true,nil,2,12,nil,4,0,true,9,2,4,true,Monster01,fx_hit/Effect,120.0,15.0,0.0,2.0,"
                        "0,4,true,attack,4,nil,2/5,true,true"));
}

// The result has nine entries, six single kinds and then three list kinds. Reading an unset list
// must give nil and must not create an empty list, so HasValue is asked after the read. The same
// record given twice stays two entries.
TEST_F(LuaCombatTest, EveryGameKindConvertsFromItsValue) {
    auto r = Run(R"(
        local out = {}
        local show, effect = EntityData(), EffectData("fx")
        local data, stats, user, result = BehaviorData(ASSET, "a"), PropertyData(), UserData(), StateSkillResult()
        local cases = {
            { SharedEntityData, show }, { SharedBehaviorData, data }, { SharedEffectData, effect },
            { SharedPropertyData, stats }, { SharedUserData, user }, { ShareSkillResult, result },
        }
        for _, c in ipairs(cases) do
            local kind, value = c[1], c[2]
            out[#out + 1] = tostring(kind().Value == nil and rawequal(kind(value).Value, value))
        end
        local lists = {
            { SharedEntityDataList, show }, { SharedBehaviorDataList, data }, { ShareSkillResultList, result },
        }
        for _, c in ipairs(lists) do
            local kind, value = c[1], c[2]
            local v, none = kind({ value, value }), kind()
            local read = none.Value
            local stillNone = read == nil and not none:HasValue()  -- reading gave it no value
            none.Value = { value }
            out[#out + 1] = tostring(stillNone and none:HasValue() and none.Value.Count == 1 and v.Value.Count == 2 and
                rawequal(v.Value[1], value))
        end
        return table.concat(out, ",")
    )");
    EXPECT_EQ(r[0], Any("true,true,true,true,true,true,true,true,true"));
}

// The arguments are asset name, group, script and user data, in that order. Swapping group and
// script would still be accepted as two strings, so each field is checked alone. Without arguments
// the strings are empty and the id is -1.
TEST_F(LuaCombatTest, EntityDataTakesTheGroupBeforeTheScript) {
    auto r = Run(R"(
        local payload = {}
        local show, blank = EntityData("Monster01", "Monster", "monster.logic", payload), EntityData()
        local full = EntityData("Pet01", "Pet", "pet.logic", nil)
        full.id = 12
        return show.AssetName, show.GroupName, show.fn, rawequal(show.UserData, payload), show.id,
            blank.AssetName, blank.GroupName, blank.fn, blank.UserData == nil, blank.id,
            full.fn .. "/" .. full.id .. "/" .. full.GroupName
    )");
    // Comparing whole vectors also fixes the number of results at eleven.
    EXPECT_EQ(r, (std::vector<Any>{Any("Monster01"), Any("Monster"), Any("monster.logic"), Any(true), Any(-1), Any(""),
                                   Any(""), Any(""), Any(true), Any(-1), Any("pet.logic/12/Pet")}));
}

// Records of different classes share one list and keep their class, so entry 0 still answers
// asDamage. None of these variables is declared in the skill tree; the setter used decides the
// kind.
TEST_F(LuaCombatTest, TheSkillResultListSetterCarriesEveryRecord) {
    auto r = Run(R"(
        local tree = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        local damage, anger = DamageSkillResult(), AngerSkillResult()
        damage.pid, anger.pid = 5, 6
        tree:SetVariableSkillResultList("results", {damage, anger})
        tree:SetVariableBehaviorDataList("choices", {BehaviorData(ASSET, "a", 1)})
        tree:SetVariableEntityData("show", EntityData())
        tree:SetVariableBehaviorData("choice", BehaviorData(ASSET, "b"))
        tree:SetVariableString("text", "x")
        local results = tree:GetVariable("results").Value
        return results.Count, results[1].pid, results[0].asDamage.pid, tree:GetVariable("choices").Value[0].Group,
            tree:GetVariable("show").KindName, tree:GetVariable("choice").Value.BehaviorName,
            tree:GetVariable("text").Value
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], Any(2));
    EXPECT_EQ(r[1], Any(6));
    EXPECT_EQ(r[2], Any(5));
    EXPECT_EQ(r[3], Any(1));
    EXPECT_EQ(r[4], Any("SharedEntityData"));
    EXPECT_EQ(r[5], Any("b"));
    EXPECT_EQ(r[6], Any("x"));
}

// The merge overwrites variables that the target already has and adds none: a's hp becomes 9, but
// "other", which only b has, stays absent from a.
TEST_F(LuaCombatTest, TheMergeIsAMethodOfTheTree) {
    auto r = Run(R"(
        local a = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        local b = ClientApp.BehaviorAsset:GetAsset(KEY):GetComponent("BehaviorComponent")
        b:SetVariableInt("hp", 9)
        b:SetVariableInt("other", 1)
        a:MergeVariables(b)
        return a:GetVariableInt("hp"), a:GetVariable("other")
    )");
    EXPECT_EQ(r[0], Any(9));
    EXPECT_TRUE(r[1].IsNone());
}

}  // namespace
}  // namespace vornel::game::test
