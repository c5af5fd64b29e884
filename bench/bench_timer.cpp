// The timer wheel against a deadline-ordered binary heap with the same interface, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "src/app/TimerHelper.h"

namespace {

using vornel::game::TimerHandler;
using vornel::game::TimerHelper;

// The baseline: a binary min-heap of (deadline, insertion order); cancelling drops the live entry from a hash
// map and leaves the heap entry to be skipped when popped, compacting once stale entries outnumber live ones.
// Everything due is popped in each tick; there is no jiffy.
class HeapTimerQueue {
public:
    // Empty because the heap needs no setup; Population calls it on either queue.
    void init() {}

    std::int32_t add(std::int32_t delay, std::int32_t cycle, TimerHandler handler) {
        // Numbers start at 1, which leaves 0 free to mean "none" in running_.
        const std::int32_t sn = ++nextSn_;
        live_.emplace(sn, Live{cycle, std::move(handler), false});
        // The delay is in milliseconds: at 1.5 s, a delay of 200 gives deadline 1700.
        Push(now() + delay, sn);
        return sn;
    }

    void del(std::int32_t sn) {
        auto it = live_.find(sn);
        if (it == live_.end()) return;
        // Erasing the running timer would destroy the handler while it executes, so it is only
        // marked and tick erases it. Its heap entry is already popped and does not count as stale.
        if (sn == running_) {
            it->second.cancelled = true;
            return;
        }
        live_.erase(it);
        // With 10 timers, the fifth cancel leaves 5 stale and 5 live, which is allowed; the sixth
        // makes it 6 against 4 and compacts.
        if (++stale_ > live_.size()) Compact();
    }

    void tick(float deltaTime) {
        nowTime_ += deltaTime;
        // Read once, so everything in this tick is judged against the same time. A timer that a
        // handler adds with delay 0 is due at t and fires in this tick too.
        const std::int32_t t = now();
        while (!heap_.empty() && heap_.front().deadline <= t) {
            std::pop_heap(heap_.begin(), heap_.end(), Later);
            // A copy, since the handler may add or cancel timers and so rearrange heap_.
            const Entry e = heap_.back();
            heap_.pop_back();
            auto it = live_.find(e.sn);
            if (it == live_.end()) {
                --stale_;
                continue;
            }
            Live& timer = it->second;  // map references survive rehashing by the handler
            running_ = e.sn;
            const bool again = timer.handler(e.sn);
            running_ = 0;
            if (again && timer.cycle >= 1 && !timer.cancelled) {
                // Counts from this tick, not from the old deadline: a timer due at 5000 with cycle
                // 1000 that fires at 5010 is next due at 6010. As the cycle is at least 1, it
                // cannot fire twice in one tick.
                Push(t + timer.cycle, e.sn);
            } else {
                // Erased by key because adding timers in the handler may rehash the map and
                // invalidate the iterator.
                live_.erase(e.sn);
            }
        }
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(live_.size()); }

private:
    struct Entry {
        std::int32_t deadline;
        std::uint32_t order;
        std::int32_t sn;
    };
    struct Live {
        std::int32_t cycle;
        TimerHandler handler;
        bool cancelled;
    };

    // The standard heap functions keep the greatest element in front, so ordering by "later" puts
    // the earliest there. Equal deadlines fire in the order they were pushed.
    static bool Later(const Entry& a, const Entry& b) {
        return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
    }

    // Truncates to whole milliseconds: after one frame of 0.0167 s it is 16.
    std::int32_t now() const { return static_cast<std::int32_t>(nowTime_ * 1000.0f); }

    void Push(std::int32_t deadline, std::int32_t sn) {
        heap_.push_back(Entry{deadline, order_++, sn});
        std::push_heap(heap_.begin(), heap_.end(), Later);
    }

    void Compact() {
        std::erase_if(heap_, [this](const Entry& e) { return !live_.contains(e.sn); });
        // Removing entries from the middle breaks the heap order, so it is rebuilt; deadlines and
        // insertion order are kept.
        std::make_heap(heap_.begin(), heap_.end(), Later);
        stale_ = 0;
    }

    std::vector<Entry> heap_;
    std::unordered_map<std::int32_t, Live> live_;
    std::int32_t nextSn_ = 0;
    std::int32_t running_ = 0;
    std::uint32_t order_ = 0;
    // Heap entries whose timer is gone. Outside a handler, heap_.size() equals live_.size() +
    // stale_.
    std::size_t stale_ = 0;
    float nowTime_ = 0;
};

constexpr int kLiveTimers = 100'000;
constexpr int kBatch = 1'000;
constexpr float kFrameSecs = 0.0167f;
constexpr std::int32_t kMaxDelayMs = 60'000;

// A steady population of live timers: half repeat, half are one-shots that schedule a replacement when they fire.
template <class Queue>
struct Population {
    struct Refill {
        // The handlers point back at their Population, so it must stay where it was built.
        Population* p;
        bool operator()(std::int32_t) const {
            ++p->fired;
            // One timer is added as this one ends, which keeps the population level.
            p->AddOneShot();
            return false;
        }
    };
    struct Repeat {
        Population* p;
        bool operator()(std::int32_t) const {
            ++p->fired;
            return true;
        }
    };

    Population() {
        queue.init();
        for (int i = 0; i < kLiveTimers; ++i) {
            if (i % 2 == 0) {
                AddOneShot();
            } else {
                const std::int32_t cycle = Delay();
                queue.add(cycle, cycle, Repeat{this});
            }
        }
    }

    std::int32_t Delay() { return delays(rng); }
    void AddOneShot() { queue.add(Delay(), 0, Refill{this}); }

    Queue queue;
    // The fixed seed gives both queues the same starting timers.
    std::mt19937 rng{12345};
    std::uniform_int_distribution<std::int32_t> delays{1, kMaxDelayMs};
    std::uint64_t fired = 0;
};

bool Noop(std::int32_t) { return false; }

template <class Queue>
void BM_Tick(benchmark::State& state) {
    Population<Queue> pop;
    for (int i = 0; i < 600; ++i) pop.queue.tick(kFrameSecs);  // past the first carries
    // Leaves the warm-up's firings out of the average.
    const std::uint64_t firedBefore = pop.fired;
    for (auto _ : state) pop.queue.tick(kFrameSecs);
    const double frames = static_cast<double>(state.iterations());
    state.counters["fired/frame"] = static_cast<double>(pop.fired - firedBefore) / frames;
    state.counters["live"] = pop.queue.Count();
}

template <class Queue>
void BM_Add(benchmark::State& state) {
    Population<Queue> pop;
    std::vector<std::int32_t> delays(kBatch);
    std::vector<std::int32_t> added(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t& d : delays) d = pop.Delay();
        state.ResumeTiming();
        for (std::size_t i = 0; i < delays.size(); ++i) added[i] = pop.queue.add(delays[i], 0, Noop);
        state.PauseTiming();
        // Untimed, and brings the population back to its size before the batch. No tick runs here,
        // so Noop is never called.
        for (std::int32_t sn : added) pop.queue.del(sn);
        state.ResumeTiming();
    }
    // The inverted rate is time per operation: a batch of 1,000 taking 50 microseconds shows as 50
    // ns.
    state.counters["per_op"] = benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

template <class Queue>
void BM_Cancel(benchmark::State& state) {
    Population<Queue> pop;
    std::vector<std::int32_t> added(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t& sn : added) sn = pop.queue.add(pop.Delay(), 0, Noop);
        // Cancels in an order unrelated to insertion.
        std::shuffle(added.begin(), added.end(), pop.rng);
        state.ResumeTiming();
        // For the heap this includes compaction: 1,000 entries go stale per iteration against
        // about 100,000 live, so it runs roughly once in a hundred iterations.
        for (std::int32_t sn : added) pop.queue.del(sn);
    }
    state.counters["per_op"] = benchmark::Counter(kBatch, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(BM_Add, TimerHelper);
BENCHMARK_TEMPLATE(BM_Add, HeapTimerQueue);
BENCHMARK_TEMPLATE(BM_Cancel, TimerHelper);
BENCHMARK_TEMPLATE(BM_Cancel, HeapTimerQueue);
BENCHMARK_TEMPLATE(BM_Tick, TimerHelper);
BENCHMARK_TEMPLATE(BM_Tick, HeapTimerQueue);

}  // namespace

BENCHMARK_MAIN();
