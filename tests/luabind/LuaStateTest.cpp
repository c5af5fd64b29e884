/*
 * Checks the C++ wrapper around a Lua state: running and loading chunks, reading results, handling
 * tables and functions, and turning Lua errors into LuaError. Most tests set up values with
 * DoString and inspect them from C++, or go the other way through globals. Raw and
 * metamethod-aware access are compared on the same tables, since the two give different answers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "platform/luabind/LuaValue.h"

namespace vornel::lua {
namespace {

using ::testing::HasSubstr;

class State : public ::testing::Test {
protected:
    // Wraps a table held in an Any, so that the table methods can be used on it.
    LuaTable TableOf(const Any& v) { return LuaTable(LuaValue::RefOf(v)); }
    LuaState lua;
};

TEST_F(State, DoStringReturnsEveryResult) {
    auto r = lua.DoString("return 1, 'two', nil, 4.5");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].AsInt(), 1);
    EXPECT_EQ(r[1].AsString(), "two");
    // A nil between other results keeps its place, so the vector still has four entries.
    EXPECT_TRUE(r[2].IsNone());
    EXPECT_EQ(r[3].AsFloat(), 4.5);
    EXPECT_EQ(lua.DoString("return string.format('%d', 3)")[0].AsString(), "3");  // standard libraries are open
}

TEST_F(State, ErrorsCarryTheChunkNameAndATraceback) {
    try {
        lua.DoString("local x = nil\nreturn x.y", "chunk");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        // A plain chunk name is shown as [string "chunk"]; the one below starts with @, which Lua
        // treats as a file name and prints without the wrapping.
        EXPECT_THAT(e.Message(), HasSubstr("[string \"chunk\"]:2: attempt to index a nil value"));
        EXPECT_THAT(e.Traceback(), HasSubstr("stack traceback:"));
        EXPECT_THAT(e.what(), HasSubstr("stack traceback:"));
    }
    try {
        lua.DoString("return +", "@Scripts/bad.bytes");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Scripts/bad.bytes:1:"));
    }
}

TEST_F(State, AChunkRunsInItsEnvironmentWithGlobalsBehindIt) {
    LuaTable env = lua.NewTable();
    LuaTable meta = lua.NewTable();
    // Reads that miss in env fall back to the globals, which is how the chunk finds string.upper.
    // There is no __newindex, so its assignments stay in env.
    meta.RawSet("__index", lua.Globals().ToAny());
    env.SetMetatable(meta);
    env.RawSet("self", Any("host"));
    lua.DoString("function OnInit() return self .. string.upper('!') end counter = 1", "form", env);
    EXPECT_TRUE(lua.GetGlobal("OnInit").IsNone());
    EXPECT_TRUE(lua.GetGlobal("counter").IsNone());
    EXPECT_EQ(env.RawGet("counter").AsInt(), 1);
    // OnInit still uses env when called later: self is "host" there, giving "host!".
    EXPECT_EQ(env.GetFunction("OnInit").Call()[0].AsString(), "host!");
}

TEST_F(State, LoadBufferLoadsWithoutRunning) {
    // Loading compiles the chunk without running it, so ran stays nil until the Call.
    LuaFunction chunk = lua.LoadBuffer(Bytes{'r', 'a', 'n', ' ', '=', ' ', '1'}, "=loaded");
    EXPECT_TRUE(lua.GetGlobal("ran").IsNone());
    lua.Call(chunk);
    EXPECT_EQ(lua.GetGlobal("ran").AsInt(), 1);
    EXPECT_THROW(lua.LoadBuffer(std::string_view("end"), "=bad"), LuaError);
}

TEST_F(State, GetAndSetHonourMetamethodsAndRawAccessBypassesThem) {
    lua.DoString(R"(
        proxy = setmetatable({}, {
            __index = function(_, k) return "via " .. k end,
            __newindex = function(t, k, v) rawset(t, k, v * 2) end,
        })
        strict = setmetatable({}, {__index = function(_, k) error("no field " .. k) end})
    )");
    LuaTable proxy = TableOf(lua.GetGlobal("proxy"));
    EXPECT_EQ(proxy.Get("name").AsString(), "via name");
    EXPECT_TRUE(proxy.RawGet("name").IsNone());
    // __newindex doubles the 2 and stores 4; the RawSet below skips it and stores 2 unchanged.
    proxy.Set("n", Any(2));
    EXPECT_EQ(proxy.RawGet("n").AsInt(), 4);
    proxy.RawSet("m", Any(2));
    EXPECT_EQ(proxy.RawGet("m").AsInt(), 2);
    // An error raised inside a metamethod must reach C++ as a LuaError.
    EXPECT_THROW(TableOf(lua.GetGlobal("strict")).Get("x"), LuaError);
}

TEST_F(State, TablesIterateAndKeepTheirMetatables) {
    LuaTable t = TableOf(lua.DoString("return {10, 20, key = 'v'}")[0]);
    // Length counts the sequence 10, 20, while ForEach also visits key, which makes three.
    EXPECT_EQ(t.Length(), 2u);
    int count = 0;
    t.ForEach([&](const Any& k, const Any& v) {
        ++count;
        if (k.GetKind() == Any::Kind::String) {
            EXPECT_EQ(v.AsString(), "v");
        }
    });
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(t.Metatable().IsNil());
    LuaTable mt = lua.NewTable();
    t.SetMetatable(mt);
    EXPECT_TRUE(t.Metatable() == mt);
    // An empty LuaTable removes the metatable.
    t.SetMetatable(LuaTable());
    EXPECT_TRUE(t.Metatable().IsNil());
}

TEST_F(State, GlobalsRoundTripValuesAndFunctions) {
    lua.SetGlobal("answer", Any(42));
    lua.DoString("function Add(a, b) return a + b end");
    EXPECT_EQ(lua.DoString("return answer")[0].AsInt(), 42);
    LuaFunction add = lua.Globals().GetFunction("Add");
    EXPECT_EQ(add(2, 3)[0].AsInt(), 5);
    // answer holds a number, so GetFunction gives a nil function instead of throwing; calling a
    // nil function is what throws.
    EXPECT_TRUE(lua.Globals().GetFunction("answer").IsNil());
    EXPECT_THROW(LuaFunction().Call(), LuaError);
}

}  // namespace
}  // namespace vornel::lua
