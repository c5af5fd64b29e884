/*
 * Checks that Lua scripts can use behaviour trees: read and write variables, register event
 * handlers, start a tree and hear of its end. The fixture creates a Lua state, exposes the types
 * and publishes one stopped tree as the global bt. Each test passes a script to Run and compares
 * the returned values, often checking the same state again from C++. Globals survive between calls
 * of Run within one test but not from one test to the next.
 */
#include "BehaviorTestSupport.h"
#include "platform/behavior/SharedIntList.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"

namespace vornel::bt::test {
namespace {

class LuaBehaviorTest : public BehaviorTest {
protected:
    void SetUp() override {
        // The engine has to run before the tree's scene object is created.
        BehaviorTest::SetUp();
        lua_ = std::make_unique<lua::LuaState>();
        // Scripts name types such as SharedInt and TaskStatus directly, so these must be exposed
        // before any script runs.
        lua_->ExposeTypes();
        // integer1 refers to limit, so whatever a script writes to that variable is what the task
        // compares with 3.
        tree_ = Tree(R"({
          "variables": [{"name": "limit", "kind": "SharedInt", "value": 1},
                        {"name": "ids", "kind": "SharedIntList", "value": [4]}],
          "root": {"type": "CompareInt", "variables": {"integer1": {"ref": "limit"}, "integer2": 3}}})",
                     "npc", false);
        lua_->SetGlobal("bt", Any(tree_));
    }
    void TearDown() override {
        // The tree and the Lua state are released before the base class stops the engine, the
        // reverse of the order in SetUp.
        tree_.reset();
        lua_.reset();
        BehaviorTest::TearDown();
    }

    // Every value the script returns becomes one element, in order.
    std::vector<Any> Run(const std::string& code) { return lua_->DoString(code, "test"); }

    std::unique_ptr<lua::LuaState> lua_;
    std::shared_ptr<BehaviorComponent> tree_;
};

TEST_F(LuaBehaviorTest, VariablesFromScripts) {
    // Add works on the variable's own list, not on a copy: [4] becomes [4, 8], which C++ reads
    // back below. Setting names, which the tree does not declare, creates it after the declared
    // ones, hence the order limit, ids, names.
    auto r = Run(R"(
        assert(bt:SetVariable("limit", SharedInt(3)))
        local ids = bt:GetVariable("ids")
        ids.Value:Add(8)
        bt:SetVariable("names", SharedStringList({"a", "b"}))
        local order = {}
        for _, v in pairs(bt:GetAllVariables()) do order[#order + 1] = v.Name end
        return bt:GetVariable("limit").Value, ids.Value.Count, table.concat(order, ","), TaskStatus.Running
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], Any(3));
    EXPECT_EQ(r[1], Any(2));
    EXPECT_EQ(r[2], Any("limit,ids,names"));
    // An enum value comes back from Lua as its plain number.
    EXPECT_EQ(r[3], Any(2));
    EXPECT_EQ(tree_->GetVariable<SharedIntList>("ids")->Value(), (std::vector<std::int32_t>{4, 8}));
    // The script set limit to 3, equal to integer2, so the comparison succeeds in one frame.
    tree_->EnableBehavior();
    Frames(1);
    EXPECT_EQ(tree_->ExecutionStatus(), TaskStatus::Success);
}

TEST_F(LuaBehaviorTest, ListVariablesHoldNoneUntilAListIsWrittenAndReadingChangesNothing) {
    for (const char* kind : {"SharedIntList", "SharedStringList", "SharedSceneObjectList"}) {
        SCOPED_TRACE(kind);
        // A variable made without an argument reads as nil. Assigning {} gives it an empty list
        // with Count 0, which is a value, and assigning nil takes that away again. Kind({}) has a
        // value from the beginning.
        auto r = Run(std::string("local Kind = ") + kind + R"(
            local v = Kind()
            local before = v.Value
            local stillNone = not v:HasValue() and v:GetValue() == nil
            v.Value = {}
            local count, has = v.Value.Count, v:HasValue()
            v.Value = nil
            return before == nil, stillNone, count, has, v.Value == nil and not v:HasValue(), Kind({}):HasValue()
        )");
        EXPECT_EQ(r, (std::vector<Any>{Any(true), Any(true), Any(0), Any(true), Any(true), Any(true)}));
    }
    // Declared without a value, a list stays none however often it is read; an empty initial list is a value.
    auto tree = Tree(R"({"variables": [{"name": "unset", "kind": "SharedIntList"},
                                       {"name": "empty", "kind": "SharedStringList", "value": []}]})",
                     "lists", false);
    lua_->SetGlobal("lists", Any(tree));
    // unset is read twice, because a first read that quietly created a list would show up only in
    // the second.
    auto r = Run(R"(
        local unset, empty = lists:GetVariable("unset"), lists:GetVariable("empty")
        return unset.Value == nil, unset.Value == nil, empty.Value.Count, empty:HasValue()
    )");
    EXPECT_EQ(r, (std::vector<Any>{Any(true), Any(true), Any(0), Any(true)}));
    EXPECT_FALSE(tree->GetVariable("unset")->HasValue());
}

TEST_F(LuaBehaviorTest, EventsWithLuaHandlers) {
    // Without a count a Lua function is registered for one argument, so onPair needs the explicit
    // 2, both to register and to unregister. Sending "Pair" with one argument finds no handler,
    // and unregistering onPair without the 2 fails. Lua functions are compared by identity, so
    // registering onHit twice is refused while the anonymous function is a handler of its own.
    auto r = Run(R"(
        local got = {}
        local function onHit(a) got[#got + 1] = "hit " .. tostring(a) end
        local function onPair(a, b) got[#got + 1] = "pair " .. a .. b end
        assert(bt:RegisterEvent("Hit", onHit))
        assert(not bt:RegisterEvent("Hit", onHit))
        bt:RegisterEvent("Hit", function(a) got[#got + 1] = "other " .. tostring(a) end)
        bt:RegisterEvent("Pair", onPair, 2)
        bt:SendEvent("Hit", 5)
        bt:SendEvent("Pair", "x", "y")
        bt:SendEvent("Pair", "ignored")
        assert(bt:UnregisterEvent("Hit", onHit))
        assert(not bt:UnregisterEvent("Pair", onPair))
        assert(bt:UnregisterEvent("Pair", onPair, 2))
        bt:SendEvent("Hit", 6)
        bt:SendEvent("Pair", "x", "y")
        return table.concat(got, ";")
    )");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], Any("hit 5;other 5;pair xy;other 6"));
}

TEST_F(LuaBehaviorTest, ErrorsInLuaHandlersReachTheSender) {
    // The final 0 registers the function for events sent without arguments.
    Run(R"(bt:RegisterEvent("Boom", function() error("handler failed") end, 0))");
    try {
        tree_->SendEvent("Boom");
        // Reached only if SendEvent returns normally instead of passing on the script's error.
        FAIL() << "no error";
    } catch (const lua::LuaError& e) {
        // Lua puts the script position in front of the message, so only part of the text is
        // compared.
        EXPECT_NE(std::string(e.what()).find("handler failed"), std::string::npos);
    }
}

TEST_F(LuaBehaviorTest, RunningTreesAndTheirEnd) {
    // ended is a global on purpose, since the second script reads it. rawequal checks that the
    // handler receives the very same Lua object as bt and not a second wrapper for the tree.
    auto r = Run(R"(
        ended = 0
        bt:AddOnBehaviorEnd(function(tree) ended = ended + 1; assert(rawequal(tree, bt)) end)
        bt:SetVariable("limit", SharedInt(3))
        bt:EnableBehavior()
        local count = BehaviorManager.Instance:Trees().Count
        return bt:IsRunning(), count
    )");
    // The tree counts as running as soon as it is enabled, before any frame has passed.
    EXPECT_EQ(r[0], Any(true));
    EXPECT_EQ(r[1], Any(1));
    Frames(1);
    r = Run(R"(
        local names = TaskRegistry.Names()
        local hasSequence = names:Contains("Sequence")
        GlobalVariables.Instance:SetVariable("speed", SharedFloat(1.5))
        return ended, bt.ExecutionStatus == TaskStatus.Success, hasSequence, bt.Asset.TaskCount
    )");
    // The end handler ran once, during the single frame above.
    EXPECT_EQ(r[0], Any(1));
    EXPECT_EQ(r[1], Any(true));
    EXPECT_EQ(r[2], Any(true));
    EXPECT_EQ(r[3], Any(1));
    // 1.5 is exact in both float and double, so storing it in a SharedFloat cannot change the
    // value compared here.
    EXPECT_EQ(GlobalVariables::Instance()->GetVariable("speed")->GetValue(), Any(1.5));
}

}  // namespace
}  // namespace vornel::bt::test
