// Ticking 10,000 running tweens once per frame, against a plain loop that applies the same eases to the same
// floats (the same timing rules: endless yoyo loops of 1 to 3 s) in the same run. Each benchmark's Time is one
// frame; ns_per_tween divides it by the tweens; allocs_per_frame counts heap allocations during the timed frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

// The replaced global allocation functions below pair malloc with free; g++ cannot see that they replace
// the standard ones and reports the pairs as mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vornel;
using namespace vornel::tween;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

float DurationOf(int i) { return 1.0f + static_cast<float>(i % 5) * 0.5f; }
Ease EaseOf(int i) { return static_cast<Ease>(i % kEaseCount); }

// An engine whose log is silent; the tween manager is hooked into it and emptied for each benchmark.
class Bench {
public:
    Bench() {
        EngineLog::SetSink({});
        engine_.Start();
        TweenManager::Instance().Clear();
    }
    ~Bench() {
        TweenManager::Instance().Clear();
        EngineLog::RestoreDefaultSink();
    }

private:
    Engine engine_;
};

template <class Frame>
void PerFrame(benchmark::State& state, Frame frame) {
    for (int i = 0; i < 60; ++i) frame();  // warm up: every tween has started
    long before = allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
    state.counters["ns_per_tween"] = elapsed.count() / frames / kTweens;
}

// The manager's tick over float tweens whose setters write into an array.
void BM_TweenTickFloats(benchmark::State& state) {
    Bench bench;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        FloatTween::To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, DurationOf(i))
            ->WithEase(EaseOf(i))
            .WithLoops(-1, LoopMode::Yoyo);
    }
    auto& manager = TweenManager::Instance();
    PerFrame(state, [&] { manager.Tick(kFrame, kFrame); });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenTickFloats)->Unit(benchmark::kMicrosecond);

// The same eases, timing and values as a plain loop over structs.
void BM_PlainLoopFloats(benchmark::State& state) {
    struct Plain {
        double time = 0;
        float duration;
        Ease ease;
        int loops = 0;
        float start = 0, end = 10;
        float* target;
    };
    std::vector<float> values(kTweens, 0.0f);
    std::vector<Plain> items;
    items.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        items.push_back(Plain{0, DurationOf(i), EaseOf(i), 0, 0, 10, &values[static_cast<std::size_t>(i)]});
    PerFrame(state, [&] {
        for (auto& p : items) {
            p.time += kFrame;
            double end = static_cast<double>(p.loops + 1) * p.duration;
            while (p.time >= end) {
                ++p.loops;
                end += p.duration;
            }
            float f = static_cast<float>((p.time - static_cast<double>(p.loops) * p.duration) / p.duration);
            if (p.loops & 1) f = 1.0f - f;
            *p.target = p.start + (p.end - p.start) * Easing::Evaluate(p.ease, f);
        }
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_PlainLoopFloats)->Unit(benchmark::kMicrosecond);

// Moves of 10,000 transforms (root objects: the world position is the local one).
void BM_TweenTickMoves(benchmark::State& state) {
    Bench bench;
    std::vector<std::shared_ptr<SceneObject>> objects;
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        objects.push_back(SceneObject::Create("o" + std::to_string(i)));
        TransformTweens::MoveTo(objects.back()->GetTransform(), Vector3(10, 5, 1), DurationOf(i))
            ->WithEase(EaseOf(i))
            .WithLoops(-1, LoopMode::Yoyo);
    }
    auto& manager = TweenManager::Instance();
    PerFrame(state, [&] { manager.Tick(kFrame, kFrame); });
}
BENCHMARK(BM_TweenTickMoves)->Unit(benchmark::kMicrosecond);

// Making 10,000 tweens, running each to its end and dropping it (pool reuse), per frame of 10,000.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    Bench bench;
    std::vector<float> values(kTweens, 0.0f);
    auto& manager = TweenManager::Instance();
    PerFrame(state, [&] {
        for (int i = 0; i < kTweens; ++i)
            FloatTween::Between(0.0f, 1.0f, 0.0f, [v = &values[static_cast<std::size_t>(i)]](float x) { *v = x; });
        manager.Tick(kFrame, kFrame);
    });
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenCreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
