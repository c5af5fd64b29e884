// Ticking many enabled behaviour trees: 1,000 trees of 20 tasks each (sequences and selectors under a
// repeating root, conditions reading tree variables, actions writing them). Reported per tree per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/BehaviorTypes.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace vornel;

constexpr int kTrees = 1000;

constexpr const char* kCombatTree = R"({
  "behaviorName": "Bench",
  "variables": [
    {"name": "hp", "kind": "SharedInt", "value": 100},
    {"name": "target", "kind": "SharedInt", "value": -1},
    {"name": "distance", "kind": "SharedInt", "value": 0},
    {"name": "attacks", "kind": "SharedInt", "value": 0},
    {"name": "state", "kind": "SharedInt", "value": 0},
    {"name": "step", "kind": "SharedInt", "value": 0}
  ],
  "root": {"type": "Repeater", "variables": {"repeatForever": true}, "children": [
    {"type": "Selector", "children": [
      {"type": "Sequence", "name": "dead", "children": [
        {"type": "CompareInt", "variables": {"integer1": {"ref": "hp"}, "integer2": 0, "operation": "<="}},
        {"type": "AssignVariable", "variables": {"variable": {"ref": "state"}, "value": 3}}]},
      {"type": "Sequence", "name": "attack", "children": [
        {"type": "CompareInt", "variables": {"integer1": {"ref": "target"}, "integer2": -1, "operation": "!="}},
        {"type": "CompareInt", "variables": {"integer1": {"ref": "distance"}, "integer2": 2, "operation": "<="}},
        {"type": "AddInt", "variables": {"variable": {"ref": "attacks"}}},
        {"type": "AssignVariable", "variables": {"variable": {"ref": "state"}, "value": 2}},
        {"type": "Inverter", "children": [
          {"type": "CompareInt", "variables": {"integer1": {"ref": "attacks"}, "integer2": 1000000000,
                                               "operation": ">"}}]}]},
      {"type": "Sequence", "name": "chase", "children": [
        {"type": "CompareInt", "variables": {"integer1": {"ref": "target"}, "integer2": -1, "operation": "!="}},
        {"type": "AddInt", "variables": {"variable": {"ref": "distance"}, "amount": -1}},
        {"type": "AssignVariable", "variables": {"variable": {"ref": "state"}, "value": 1}}]},
      {"type": "Sequence", "name": "patrol", "children": [
        {"type": "AddInt", "variables": {"variable": {"ref": "step"}}},
        {"type": "CompareInt", "variables": {"integer1": {"ref": "step"}, "integer2": 50, "operation": ">="}},
        {"type": "AssignVariable", "variables": {"variable": {"ref": "step"}, "value": 0}}]}]}]}
})";

// An engine with kTrees running trees; every other tree has a target 10 units away (chase, then attack).
class Arena {
public:
    Arena() {
        EngineLog::SetSink({});
        bt::RegisterBehaviorTypes();
        engine_.Start();
        auto asset = bt::TreeAsset::Parse(kCombatTree, "bench.asset");
        for (int i = 0; i < kTrees; ++i) {
            auto tree = SceneObject::Create("npc" + std::to_string(i))->AddComponent<bt::BehaviorComponent>();
            tree->SetStartWhenEnabled(false);
            tree->SetAsset(asset);
            if (i % 2 == 0) {
                tree->SetVariableValue("target", i);
                tree->SetVariableValue("distance", 10);
            }
            tree->EnableBehavior();
            trees_.push_back(tree);
        }
        manager_ = bt::BehaviorManager::Current();
    }
    ~Arena() { EngineLog::RestoreDefaultSink(); }

    Engine& GetEngine() { return engine_; }
    bt::BehaviorManager& Manager() { return *manager_; }
    int TaskCount() const { return trees_.front()->GetAsset()->TaskCount(); }

private:
    Engine engine_;
    std::vector<std::shared_ptr<bt::BehaviorComponent>> trees_;
    std::shared_ptr<bt::BehaviorManager> manager_;
};

// Runs `frame` once per iteration and reports its time divided by the number of trees, so the Time column
// reads as time per tree per frame. The iteration count is fixed: the reported time is far below the real
// one, so the library's own stopping rule would run for ages.
template <class Frame>
void PerTree(benchmark::State& state, const Arena& arena, Frame frame) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / kTrees);
    }
    state.counters["trees"] = kTrees;
    state.counters["tasks_per_tree"] = arena.TaskCount();
}

// The scheduler's tick alone: every running tree once.
void BM_TickPerTree(benchmark::State& state) {
    Arena arena;
    PerTree(state, arena, [&] { arena.Manager().Tick(); });
}
BENCHMARK(BM_TickPerTree)->UseManualTime()->Iterations(2000)->Unit(benchmark::kNanosecond);

// A whole engine frame with those trees: the engine's own work over 1,000 objects plus the tick.
void BM_EngineFramePerTree(benchmark::State& state) {
    Arena arena;
    PerTree(state, arena, [&] { arena.GetEngine().Step(1.0f / 60); });
}
BENCHMARK(BM_EngineFramePerTree)->UseManualTime()->Iterations(1000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
