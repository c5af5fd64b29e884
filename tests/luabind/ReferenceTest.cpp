/*
 * Checks how long a C++ reference keeps a Lua value alive. The fixture parks a table in a weak
 * slot, takes a reference to it, and a forced collection then shows whether something still holds
 * it.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/luabind/LuaState.h"
#include "platform/luabind/LuaValue.h"

namespace vornel::lua {
namespace {

// Whether the value the script parked in a weak table is still alive after a full collection.
bool Alive(LuaState& lua) {
    lua.CollectGarbage();
    return lua.DoString("return probe.value ~= nil")[0].AsBool();
}

class References : public ::testing::Test {
protected:
    // Mode v makes the values weak, so probe itself does not keep the parked table alive.
    References() { lua.DoString("probe = setmetatable({}, {__mode = 'v'}) probe.value = {}"); }
    LuaTable Probed() { return LuaTable(LuaValue::RefOf(lua.DoString("return probe.value")[0])); }
    LuaState lua;
};

TEST_F(References, AReferenceKeepsItsValueAliveUntilDropped) {
    {
        LuaTable t = Probed();
        LuaTable copy = t;
        EXPECT_TRUE(copy == t);
        EXPECT_TRUE(Alive(lua));
    }
    EXPECT_FALSE(Alive(lua));
}

TEST_F(References, AReferenceDroppedOnAnotherThreadIsFreedByHousekeeping) {
    LuaTable t = Probed();
    std::thread worker([moved = std::move(t)]() mutable {
        LuaTable copy = moved;  // copying off the main thread shares the slot
        moved = LuaTable();
    });
    worker.join();
    EXPECT_TRUE(Alive(lua));
    // Two handles were dropped on the worker, but they shared one slot, so one reference is freed.
    EXPECT_EQ(lua.Housekeeping(), 1u);
    EXPECT_FALSE(Alive(lua));
    EXPECT_EQ(lua.Housekeeping(), 0u);
}

TEST_F(References, ReferencesOutlivingTheirStateReadAsNil) {
    LuaTable t;
    {
        LuaState other;
        t = LuaTable(LuaValue::RefOf(other.DoString("return {1}")[0]));
        EXPECT_EQ(t.Length(), 1u);
    }
    EXPECT_TRUE(t.IsNil());
    EXPECT_EQ(t.Length(), 0u);
    EXPECT_TRUE(t.RawGet(1).IsNone());
}

}  // namespace
}  // namespace vornel::lua
