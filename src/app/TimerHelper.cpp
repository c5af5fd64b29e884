/*
 * Schedules callbacks on a four-level timing wheel. Adding a timer enters it in the serial-number
 * map and files it in a slot of the finest wheel whose range exceeds its delay. A tick turns
 * elapsed time into jiffies, and each jiffy empties one fine slot into the due list; when a wheel
 * completes a turn, the next coarser one gives up a slot whose timers are filed again by what
 * remains of their delay. Handlers run last, from the due list, so wheel processing is finished
 * before one can add, cancel or release.
 */
#include "src/app/TimerHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Type.h"

namespace vornel::game {

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::size_t kTimersPerChunk = 256;
// Far beyond any reachable count; keeps the jiffy arithmetic free of overflow.
constexpr std::uint64_t kMaxJiffies = std::uint64_t{1} << 62;

// Callers add in 64 bits and clamp here, so a delay near the int32 maximum ends at the limit
// instead of wrapping to a past deadline.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kInt32Min, kInt32Max));
}

}  // namespace

// The timer must be in no list, since its links and container are overwritten without unlinking it
// elsewhere.
void TimerHelper::TimerList::Append(Timer* tm) {
    tm->prev_ = last_;
    tm->next_ = nullptr;
    if (last_) {
        last_->next_ = tm;
    } else {
        first_ = tm;
    }
    last_ = tm;
    tm->container = this;
    ++size_;
    // Slots share their wheel's counter; the due list has none, so due timers do not make a level
    // look occupied.
    if (population_) ++*population_;
}

void TimerHelper::TimerList::Remove(Timer* tm) {
    if (tm->container != this) return;
    if (tm->prev_) {
        tm->prev_->next_ = tm->next_;
    } else {
        first_ = tm->next_;
    }
    if (tm->next_) {
        tm->next_->prev_ = tm->prev_;
    } else {
        last_ = tm->prev_;
    }
    tm->prev_ = nullptr;
    tm->next_ = nullptr;
    tm->container = nullptr;
    --size_;
    if (population_) --*population_;
}

TimerHelper::Timer* TimerHelper::TimerList::PopFront() {
    Timer* tm = first_;
    if (tm) Remove(tm);
    return tm;
}

// The wheel's count is left as it is: TakeCoarseSlot corrects it beforehand, and release discards
// the wheels.
void TimerHelper::TimerList::Forget() {
    first_ = nullptr;
    last_ = nullptr;
    size_ = 0;
}

TimerHelper::Wheel::Wheel() {
    for (TimerList& slot : vecDial) slot.population_ = &timerCount_;
}

// With 20 ms jiffies and head 10, a delay of 45 on level 0 gives offset 2 and slot 12, which the
// third jiffy from now takes. On level 1, where a slot covers 5120 ms, a delay of 10240 gives
// (10240 + 20 - 5120) / 5120 = 1, the slot after the head.
void TimerHelper::Wheel::add(std::int32_t delay, Timer* tm) {
    // Level selection guarantees delay >= dialSize on coarse levels, so the quotient is never negative.
    const std::int64_t offset = (std::int64_t{delay} + jiffies_msec - dialSize) / dialSize;
    vecDial[static_cast<std::size_t>((head + offset) % dial_scale)].Append(tm);
}

TimerHelper::Timer* TimerHelper::TimerMap::Find(std::int32_t sn) const {
    if (size_ == 0) return nullptr;
    for (Timer* tm = buckets_[static_cast<std::uint32_t>(sn) & mask_]; tm; tm = tm->hashNext_) {
        if (tm->sn == sn) return tm;
    }
    return nullptr;
}

bool TimerHelper::TimerMap::TryInsert(std::int32_t sn, Timer* tm, bool mayBePresent) {
    if (mayBePresent && Find(sn)) return false;
    // Growing has to come before Bucket: it replaces the array the reference points into, and the
    // first insert finds no buckets at all.
    if (size_ >= buckets_.size()) Grow();
    Timer*& head = Bucket(sn);
    tm->sn = sn;
    tm->hashNext_ = head;
    head = tm;
    ++size_;
    return true;
}

void TimerHelper::TimerMap::Erase(Timer* tm) {
    // An empty table may have no buckets to index. The search below compares pointers, so a
    // different timer that reuses the number is left alone.
    if (size_ == 0) return;
    for (Timer** link = &Bucket(tm->sn); *link; link = &(*link)->hashNext_) {
        if (*link != tm) continue;
        *link = tm->hashNext_;
        tm->hashNext_ = nullptr;
        --size_;
        return;
    }
}

void TimerHelper::TimerMap::Clear() {
    buckets_.clear();
    mask_ = 0;
    size_ = 0;
}

void TimerHelper::TimerMap::Grow() {
    std::vector<Timer*> old = std::move(buckets_);
    // Capacity stays a power of two so that mask_ can replace a modulo. Growing from 64 to 128
    // moves number 65 from bucket 1 to bucket 65.
    const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    buckets_.assign(capacity, nullptr);
    mask_ = capacity - 1;
    for (Timer* chain : old) {
        while (chain) {
            Timer* next = chain->hashNext_;
            Timer*& head = Bucket(chain->sn);
            chain->hashNext_ = head;
            head = chain;
            chain = next;
        }
    }
}

TimerHelper::TimerHelper(std::int32_t jiffiesMsec) : jiffies_msec(jiffiesMsec) {
    // At 100 ms the coarsest slot covers 100 * 256^3 = 1677721600 ms, which still fits an int32.
    if (jiffiesMsec < 1 || jiffiesMsec > 100) throw std::invalid_argument("TimerHelper: jiffies_msec must be 1..100");
}

TimerHelper::~TimerHelper() { release(); }

const TypeInfo* TimerHelper::Type() const { return TypeRegistry::Instance().Find<TimerHelper>(); }

void TimerHelper::init() {
    if (IsInitialized()) return;
    jiffies_sec = static_cast<float>(jiffies_msec) * 0.001f;
    // The wheels are created in place and the vector is not resized afterwards, because slots
    // point at their wheel's counter and nextWheel points at a neighbour.
    wheels = std::vector<Wheel>(kLevels);
    for (std::int32_t i = 0; i < kLevels; ++i) {
        Wheel& w = wheels[static_cast<std::size_t>(i)];
        w.jiffies_msec = jiffies_msec;
        w.dialSize = jiffies_msec * intpow(Wheel::dial_scale, i);
        w.timeRange = Saturate(std::int64_t{w.dialSize} * Wheel::dial_scale);
        if (i > 0) wheels[static_cast<std::size_t>(i - 1)].nextWheel = &w;
    }
}

// The clock, the unconsumed seconds and the serial counter are kept, so after a later init
// numbering continues where it stopped.
void TimerHelper::release() {
    ++releaseEpoch_;
    // Handlers are destroyed only after the helper is empty, so one whose destructor calls back finds it released.
    auto chunks = std::move(timerChunks_);
    timerChunks_.clear();
    mapSnTimer.Clear();
    executeTimers.Forget();
    wheels.clear();
    freeTimers_ = nullptr;
    running_ = nullptr;
}

std::int32_t TimerHelper::now() const {
    const float ms = nowTime * 1000.0f;
    if (std::isnan(ms)) return 0;
    // The int32 maximum has no exact float, so the bound is 2^31 itself; converting a float at or
    // above it would be undefined.
    if (ms >= 2147483648.0f) return kInt32Max;
    if (ms <= -2147483648.0f) return kInt32Min;
    return static_cast<std::int32_t>(ms);
}

std::int32_t TimerHelper::fetchSn() {
    if (nextSn == kInt32Max) {
        // Restarting from 0 makes the next number 1 and keeps 0 free as add's failure result.
        nextSn = 0;
        snWrapped_ = true;
    }
    return ++nextSn;
}

std::int32_t TimerHelper::intpow(std::int32_t n, std::int32_t m) {
    std::uint32_t result = 1;
    for (std::int32_t i = 0; i < m; ++i) result *= static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(result);
}

const TimerHelper::Wheel* TimerHelper::GetWheel(std::int32_t level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= wheels.size()) return nullptr;
    return &wheels[static_cast<std::size_t>(level)];
}

const TimerHelper::Timer* TimerHelper::FindTimer(std::int32_t sn) const { return mapSnTimer.Find(sn); }

std::int32_t TimerHelper::add(std::int32_t delay, std::int32_t cycle, TimerHandler handler) {
    if (!IsInitialized() || !handler) return 0;
    Timer* tm = AllocTimer();
    // A number can only still be live after the counter wrapped; only then is it looked up, and a live one skipped.
    std::int32_t sn = fetchSn();
    while (!mapSnTimer.TryInsert(sn, tm, snWrapped_)) sn = fetchSn();
    tm->cycle = cycle;
    tm->handler = std::move(handler);
    // The deadline is absolute, which lets a coarse slot file the timer again later without
    // knowing when it was added.
    innerAdd(Saturate(std::int64_t{delay} + now()), tm);
    return sn;
}

std::int32_t TimerHelper::add(std::int32_t delay, std::function<void(std::int32_t)> handler) {
    // The wrapper below is never empty itself, so an empty handler has to be caught before
    // wrapping.
    if (!handler) return 0;
    return add(delay, 0, [once = std::move(handler)](std::int32_t sn) {
        once(sn);
        return false;
    });
}

void TimerHelper::del(std::int32_t sn) {
    if (Timer* tm = mapSnTimer.Find(sn)) innerDel(tm, true);
}

void TimerHelper::innerAdd(std::int32_t deadline, Timer* tm) {
    tm->deadline = deadline;
    // A past deadline counts as 0 and takes the next jiffy. At 20 ms, 5100 goes to level 0 and
    // 5120 to level 1. A delay equal to the int32 maximum exceeds no wheel's saturated range and
    // falls back to the coarsest.
    const std::int32_t d = Saturate(std::max<std::int64_t>(0, std::int64_t{deadline} - now()));
    Wheel* target = &wheels.back();
    for (Wheel& w : wheels) {
        if (w.timeRange > d) {
            target = &w;
            break;
        }
    }
    target->add(d, tm);
}

void TimerHelper::innerDel(Timer* tm, bool removeFromMap) {
    tm->deleted = true;
    if (tm->container) tm->container->Remove(tm);
    if (!removeFromMap) return;
    mapSnTimer.Erase(tm);
    // Execute still uses the running timer after its handler returns and frees it there; freeing
    // it here would let a new timer take the same storage.
    if (tm != running_) FreeTimer(tm);
}

void TimerHelper::tick(float deltaTime) {
    if (!IsInitialized()) return;
    if (std::isfinite(deltaTime)) {
        pileSecs += deltaTime;
        // The clock moves by the whole delta before the jiffies run, so timers filed again during
        // this tick measure their delay from the frame's end.
        nowTime += deltaTime;
    }
    if (ticking_) return;
    // The owner may drop this helper from inside a handler.
    const auto keepAlive = weak_from_this().lock();
    ticking_ = true;
    try {
        RunJiffies(CountJiffies());
        Execute();
    } catch (...) {
        ticking_ = false;
        throw;
    }
    ticking_ = false;
}

// Leaves the part below one jiffy in pileSecs: 0.05 s at 20 ms gives 2 jiffies and about 0.01 s
// for the next tick.
std::uint64_t TimerHelper::CountJiffies() {
    std::uint64_t n = 0;
    while (pileSecs >= jiffies_sec) {
        const float rest = pileSecs - jiffies_sec;
        if (rest == pileSecs) {
            // So large that subtracting a jiffy no longer changes it: count the rest at once.
            const double q = std::floor(static_cast<double>(pileSecs) / jiffies_sec);
            n += q >= static_cast<double>(kMaxJiffies) ? kMaxJiffies : static_cast<std::uint64_t>(q);
            pileSecs = static_cast<float>(std::fmod(static_cast<double>(pileSecs), static_cast<double>(jiffies_sec)));
            continue;
        }
        pileSecs = rest;
        ++n;
    }
    return std::min(n, kMaxJiffies);
}

// Processes n jiffies. The heads form a base-256 counter of jiffies, so a run of jiffies that only passes over
// empty levels is skipped arithmetically, up to the next carry into a level that holds timers.
void TimerHelper::RunJiffies(std::uint64_t n) {
    while (n > 0) {
        const int level = LowestOccupiedLevel();
        if (level == 0) {
            TakeJiffy();
            --n;
            continue;
        }
        if (level < 0) {
            AdvanceHeads(wheels.size(), n);
            return;
        }
        const auto coarse = static_cast<std::size_t>(level);
        const std::uint64_t untilCarry = JiffiesUntilCarryInto(coarse);
        if (n < untilCarry) {
            AdvanceHeads(coarse, n);
            return;
        }
        n -= untilCarry;
        // The lower wheels have just completed their turns. They must read 0 before the coarse
        // slot is emptied, since its timers are filed relative to these heads.
        for (std::size_t i = 0; i < coarse; ++i) wheels[i].head = 0;
        TakeCoarseSlot(coarse);
        Carry(coarse);
    }
}

void TimerHelper::TakeJiffy() {
    Wheel& finest = wheels.front();
    TimerList& slot = finest.vecDial[static_cast<std::size_t>(finest.head)];
    ++finest.head;
    while (Timer* tm = slot.PopFront()) executeTimers.Append(tm);
    Carry(0);
}

// Passes full turns upward like a carry in addition; the coarsest wheel has no successor and just
// starts again at 0.
void TimerHelper::Carry(std::size_t level) {
    for (std::size_t k = level; k < wheels.size() && wheels[k].head == Wheel::dial_scale; ++k) {
        wheels[k].head = 0;
        if (wheels[k].nextWheel) TakeCoarseSlot(k + 1);
    }
}

void TimerHelper::TakeCoarseSlot(std::size_t level) {
    Wheel& w = wheels[level];
    TimerList& slot = w.vecDial[static_cast<std::size_t>(w.head)];
    // The head moves before the timers are filed again. It may read 256 until Carry resets it,
    // which the modulo in Wheel::add folds back to slot 0.
    ++w.head;
    // Detach the whole chain first: a timer whose clock stands still can land in the same slot again.
    Timer* tm = slot.first_;
    w.timerCount_ -= slot.size_;
    slot.Forget();
    while (tm) {
        Timer* next = tm->next_;
        tm->prev_ = nullptr;
        tm->next_ = nullptr;
        tm->container = nullptr;
        innerAdd(tm->deadline, tm);
        tm = next;
    }
}

int TimerHelper::LowestOccupiedLevel() const {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i].TimerCount() > 0) return static_cast<int>(i);
    }
    return -1;
}

// With heads 200 and 3, level 2 is reached after 65536 - (200 + 3 * 256) = 64568 jiffies.
std::uint64_t TimerHelper::JiffiesUntilCarryInto(std::size_t level) const {
    std::uint64_t passed = 0;
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < level; ++i) {
        passed += static_cast<std::uint64_t>(wheels[i].head) * scale;
        scale *= Wheel::dial_scale;
    }
    return scale - passed;
}

// Adds n to the heads as base-256 digits: 10 added to heads 250 and 3 gives 4 and 4. RunJiffies
// uses it where the levels passed over hold no timers, since no slot is emptied here.
void TimerHelper::AdvanceHeads(std::size_t levels, std::uint64_t n) {
    for (std::size_t i = 0; i < levels && n > 0; ++i) {
        const std::uint64_t sum = static_cast<std::uint64_t>(wheels[i].head) + n;
        wheels[i].head = static_cast<std::int32_t>(sum % Wheel::dial_scale);
        n = sum / Wheel::dial_scale;
    }
}

void TimerHelper::Execute() {
    // A release inside a handler destroys the timer storage, so tm may be touched after the call
    // only while the epoch is unchanged.
    const std::uint64_t epoch = releaseEpoch_;
    while (epoch == releaseEpoch_) {
        Timer* tm = executeTimers.PopFront();
        if (!tm) return;
        const std::int32_t sn = tm->sn;
        // The local copy keeps the callable alive during its own call, even if the handler
        // releases the helper.
        TimerHandler handler = std::move(tm->handler);
        tm->handler = nullptr;
        running_ = tm;
        bool again = false;
        try {
            again = handler(sn);
        } catch (...) {
            if (epoch == releaseEpoch_) {
                running_ = nullptr;
                if (mapSnTimer.Find(tm->sn) == tm) {
                    tm->handler = std::move(handler);
                } else {
                    FreeTimer(tm);
                }
            }
            throw;
        }
        if (epoch != releaseEpoch_) return;
        running_ = nullptr;
        if (again && tm->cycle >= 1 && !tm->deleted) {
            tm->handler = std::move(handler);
            // The next deadline counts from the current clock, not the old deadline: due at 100
            // with a cycle of 100, but run when the clock reads 130, it is next due at 230.
            innerAdd(Saturate(std::int64_t{tm->cycle} + now()), tm);
            continue;
        }
        // A timer that cancelled itself is already out of the map; it is dropped here instead of waiting,
        // flagged, in a slot until it next falls due.
        mapSnTimer.Erase(tm);
        FreeTimer(tm);
    }
}

// Storage comes from the free list, refilled 256 timers at a time. No constructor runs on reuse,
// so FreeTimer must reset each field.
TimerHelper::Timer* TimerHelper::AllocTimer() {
    if (!freeTimers_) {
        timerChunks_.push_back(std::make_unique<Timer[]>(kTimersPerChunk));
        Timer* chunk = timerChunks_.back().get();
        for (std::size_t i = 0; i < kTimersPerChunk; ++i) {
            chunk[i].next_ = freeTimers_;
            freeTimers_ = &chunk[i];
        }
    }
    Timer* tm = freeTimers_;
    freeTimers_ = tm->next_;
    tm->next_ = nullptr;
    return tm;
}

void TimerHelper::FreeTimer(Timer* tm) {
    // The handler dies last, so one whose destructor calls back finds the helper consistent.
    TimerHandler dying = std::move(tm->handler);
    tm->handler = nullptr;
    tm->sn = 0;
    tm->cycle = 0;
    tm->deadline = 0;
    tm->deleted = false;
    tm->container = nullptr;
    tm->prev_ = nullptr;
    tm->hashNext_ = nullptr;
    tm->next_ = freeTimers_;
    freeTimers_ = tm;
}

}  // namespace vornel::game
