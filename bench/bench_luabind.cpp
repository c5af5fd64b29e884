// Binding costs against the raw Lua C API doing the same work, in the same run.
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/FastTypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "platform/luabind/LuaState.h"

namespace {

using namespace vornel;
using namespace vornel::lua;

// Times three kinds of crossing between Lua and C++: a method call, a field read and a C++ call
// into a Lua function. For the first two, each variant puts an object in the Lua global "obj" and
// times a Lua loop of this many operations, so the cost of entering the loop is spread thin. The
// raw variants build their metatable by hand in OpenRaw, while the bound ones go through Reflect
// and a LuaState. The handler benchmarks enter Lua once per iteration instead.
constexpr int kCallsPerIteration = 1000;

class Counter : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Counter>(); }
    int Add(int a, int b) { return a + b; }
    int total = 3;
};

// Same shape as Counter but a type of its own, so that each builder in Reflect describes a
// different class and both bindings exist in one process.
class FastCounter : public Object {
public:
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<FastCounter>(); }
    int Add(int a, int b) { return a + b; }
    int total = 3;
};

void Reflect() {
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, and the flag keeps the types from being registered again.
    static bool done = false;
    if (done) return;
    done = true;
    TypeBuilder<Counter>("Counter").Method("Add", &Counter::Add).Field("total", &Counter::total);
    FastTypeBuilder<FastCounter>("FastCounter")
        .FastMethod<&FastCounter::Add>("Add")
        .FastField<&FastCounter::total>("total");
}

struct RawCounter {
    int total = 3;
};

int RawAdd(lua_State* L) {
    // Called only for the error it raises when argument 1 is not a RawCounter; the sum needs none
    // of its fields.
    luaL_checkudata(L, 1, "RawCounter");
    lua_Integer a = luaL_checkinteger(L, 2);
    lua_Integer b = luaL_checkinteger(L, 3);
    lua_pushinteger(L, a + b);
    return 1;
}

int RawIndex(lua_State* L) {
    auto* c = static_cast<RawCounter*>(luaL_checkudata(L, 1, "RawCounter"));
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "total") == 0) {
        lua_pushinteger(L, c->total);
        return 1;
    }
    // Any key but "total" is looked up in the method table held as upvalue 1; an absent name gives
    // nil.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
}

// A raw state with a RawCounter userdata in the global "obj": __index finds methods in a table.
void OpenRaw(lua_State* L, bool propertyIndex) {
    luaL_openlibs(L);
    // Lua owns this memory. RawCounter has a trivial destructor, so no __gc is needed.
    new (lua_newuserdatauv(L, sizeof(RawCounter), 0)) RawCounter;
    luaL_newmetatable(L, "RawCounter");
    lua_newtable(L);
    lua_pushcfunction(L, RawAdd);
    lua_setfield(L, -2, "Add");
    // The closure pops the method table and keeps it as its upvalue, leaving itself on top, so the
    // next line stores either the function or the plain table as __index.
    if (propertyIndex) lua_pushcclosure(L, RawIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "obj");
}

// The local turns obj into an upvalue, which keeps a global lookup out of every pass.
const char* kCallLoop = "local obj = obj return function(n) for i = 1, n do obj:Add(i, 2) end end";
const char* kReadLoop = "local obj = obj return function(n) local s = 0 for i = 1, n do s = s + obj.total end return s end";

// Runs the loop function returned by `chunk` with n = kCallsPerIteration once per iteration.
void RunLoop(benchmark::State& state, lua_State* L, const char* chunk) {
    luaL_dostring(L, chunk);
    // Takes the function off the stack and keeps it reachable; lua_pcall consumes its copy, so
    // each iteration pushes it again.
    int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        lua_pushinteger(L, kCallsPerIteration);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    // Counts single operations: 50 iterations report 50,000 items.
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

template <class T>
void RunBound(benchmark::State& state, const char* chunk) {
    // Registration has to come before ExposeTypes.
    Reflect();
    LuaState lua;
    lua.ExposeTypes();
    lua.SetGlobal("obj", Any(std::make_shared<T>()));
    RunLoop(state, lua.L(), chunk);
}

void BM_MethodCall_Raw(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    OpenRaw(L, false);
    RunLoop(state, L, kCallLoop);
    lua_close(L);
}
void BM_MethodCall_Generic(benchmark::State& state) { RunBound<Counter>(state, kCallLoop); }
void BM_MethodCall_Fast(benchmark::State& state) { RunBound<FastCounter>(state, kCallLoop); }

void BM_PropertyRead_Raw(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    OpenRaw(L, true);
    RunLoop(state, L, kReadLoop);
    lua_close(L);
}
void BM_PropertyRead_Generic(benchmark::State& state) { RunBound<Counter>(state, kReadLoop); }
void BM_PropertyRead_Fast(benchmark::State& state) { RunBound<FastCounter>(state, kReadLoop); }

const char* kUpdate = "local acc = 0 function OnGameUpdate(dt, real) acc = acc + dt end";

void BM_HandlerCall_Raw(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kUpdate);
    lua_getglobal(L, "OnGameUpdate");
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_pushnumber(L, 0.016);
        lua_pushnumber(L, 0.016);
        if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    lua_close(L);
}

void BM_HandlerCall_Bound(benchmark::State& state) {
    LuaState lua;
    lua.DoString(kUpdate);
    // Looked up once, outside the timing. Being declared after lua, it is destroyed while the
    // state still exists.
    Handler<void(float, float)> update(lua.Globals().GetFunction("OnGameUpdate"));
    for (auto _ : state) update(0.016f, 0.016f);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MethodCall_Raw);
BENCHMARK(BM_MethodCall_Generic);
BENCHMARK(BM_MethodCall_Fast);
BENCHMARK(BM_PropertyRead_Raw);
BENCHMARK(BM_PropertyRead_Generic);
BENCHMARK(BM_PropertyRead_Fast);
BENCHMARK(BM_HandlerCall_Raw);
BENCHMARK(BM_HandlerCall_Bound);

}  // namespace

BENCHMARK_MAIN();
