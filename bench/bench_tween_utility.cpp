// The per-frame cost of 1,000 running TweenFloatValue tweens whose update callbacks are Lua functions (a real Lua
// machine with the binding), next to 1,000 plain value tweens with C++ setters, in the same run. Each
// benchmark's Time is one frame of the tween manager (ticked by hand, no engine); per_tween divides it by the
// tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/luabind/LuaState.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"
#include "src/util/UtilTypes.h"

namespace {

using namespace vornel;

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLong = 1.0e6f;  // seconds: the tweens keep running for the whole benchmark

void Report(benchmark::State& state) {
    state.counters["per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LuaCallbackFloatTweens(benchmark::State& state) {
    EngineLog::SetSink({});
    game::RegisterUtilTypes();
    tween::TweenManager::Instance().Clear();
    {
        lua::LuaState lua;
        lua.ExposeTypes();
        lua.DoString(R"(
            values = {}
            for i = 1, )" + std::to_string(kTweens) + R"( do
                TweenUtility.TweenFloatValue(0, function(v) values[i] = v end, 1, )" +
                         std::to_string(kLong) + R"(, nil)
            end
        )",
                     "bench");
        for (auto _ : state) tween::TweenManager::Instance().Tick(kFrame, kFrame);
        tween::TweenManager::Instance().Clear();
    }
    Report(state);
    EngineLog::RestoreDefaultSink();
}

void BM_CppSetterFloatTweens(benchmark::State& state) {
    EngineLog::SetSink({});
    tween::TweenManager::Instance().Clear();
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* slot = &values[static_cast<std::size_t>(i)];
        tween::FloatTween::Between(0, 1, kLong, [slot](float v) { *slot = v; })->WithEase(tween::Ease::Linear);
    }
    for (auto _ : state) {
        tween::TweenManager::Instance().Tick(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    tween::TweenManager::Instance().Clear();
    Report(state);
    EngineLog::RestoreDefaultSink();
}

BENCHMARK(BM_LuaCallbackFloatTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CppSetterFloatTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
