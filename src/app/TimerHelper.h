#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace vornel::game {

// Receives the timer's serial number; returning true keeps a repeating timer alive.
using TimerHandler = std::function<bool(std::int32_t)>;

// A hierarchical timing wheel with a fixed step (a jiffy) of jiffies_msec milliseconds and four levels of 256
// slots. Delays and cycles are whole milliseconds. The clock, the jiffy length and the not yet consumed
// seconds are single-precision floats on purpose: the timing rules are stated in terms of those values.
//
// Handlers run at the end of tick, after every jiffy of the frame has been processed. They may add and
// cancel timers (including their own) and may release the helper. A handler that throws ends the tick: the
// exception leaves tick, the remaining due timers run in the next tick, and the failed timer stays counted
// until it is cancelled by number.
class TimerHelper : public Object {
public:
    class TimerList;
    class TimerMap;
    struct Wheel;

    struct Timer {
        std::int32_t sn = 0;
        std::int32_t cycle = 0;     // repeat period in ms; 0 or less means one-shot
        std::int32_t deadline = 0;  // wheel time in ms
        TimerHandler handler;       // empty while the handler runs
        bool deleted = false;       // "delete": set once cancelled; a cancelled timer leaves its list at once
        TimerList* container = nullptr;  // the list that holds the timer (a slot or the due list), null when none

    private:
        friend class TimerList;
        friend class TimerMap;
        friend class TimerHelper;
        Timer* prev_ = nullptr;
        Timer* next_ = nullptr;      // also links free timers
        Timer* hashNext_ = nullptr;  // chain of the serial-number bucket
    };

    // Intrusive doubly linked list: append order is kept and removal is O(1). Removing a timer that another
    // list (or none) holds does nothing.
    class TimerList {
    public:
        TimerList() = default;
        TimerList(const TimerList&) = delete;
        TimerList& operator=(const TimerList&) = delete;

        bool Empty() const { return first_ == nullptr; }
        std::int32_t Size() const { return size_; }
        const Timer* First() const { return first_; }
        static const Timer* Next(const Timer* tm) { return tm->next_; }

        void Append(Timer* tm);
        void Remove(Timer* tm);
        Timer* PopFront();

    private:
        friend class TimerHelper;
        friend struct Wheel;
        void Forget();  // drops the links without touching the timers

        Timer* first_ = nullptr;
        Timer* last_ = nullptr;
        std::int32_t size_ = 0;
        std::int32_t* population_ = nullptr;  // the owning wheel's timer count
    };

    struct Wheel {
        static constexpr std::int32_t dial_scale = 256;

        std::int32_t head = 0;  // the slot the next jiffy (level 0) or the next carry (coarser levels) takes
        std::array<TimerList, dial_scale> vecDial;
        std::int32_t dialSize = 0;   // ms covered by one slot
        std::int32_t timeRange = 0;  // ms covered by the wheel, saturated at the int32 maximum
        Wheel* nextWheel = nullptr;
        std::int32_t jiffies_msec = 0;

        Wheel();
        Wheel(const Wheel&) = delete;
        Wheel& operator=(const Wheel&) = delete;

        // Appends tm to the slot that covers delay ms from now (delay is at least 0).
        void add(std::int32_t delay, Timer* tm);
        std::int32_t TimerCount() const { return timerCount_; }

    private:
        friend class TimerHelper;
        std::int32_t timerCount_ = 0;
    };

    // Serial number -> timer: a chained hash table whose chains run through the timers themselves, so inserting
    // never allocates once the bucket array has grown. Serial numbers come in sequence, so the number is its own
    // hash and consecutive inserts touch consecutive buckets.
    class TimerMap {
    public:
        Timer* Find(std::int32_t sn) const;
        // False when mayBePresent and sn is present; sets tm->sn.
        bool TryInsert(std::int32_t sn, Timer* tm, bool mayBePresent);
        void Erase(Timer* tm);                       // only when tm is the entry for its number
        std::size_t Size() const { return size_; }
        void Clear();

    private:
        Timer*& Bucket(std::int32_t sn) { return buckets_[static_cast<std::uint32_t>(sn) & mask_]; }
        void Grow();

        std::vector<Timer*> buckets_;
        std::size_t mask_ = 0;
        std::size_t size_ = 0;
    };

    static constexpr std::int32_t kLevels = 4;

    // jiffiesMsec must lie in 1..100 (std::invalid_argument otherwise); the game uses 20.
    explicit TimerHelper(std::int32_t jiffiesMsec = 20);
    ~TimerHelper() override;

    const TypeInfo* Type() const override;

    // Builds the wheels. Until init, and after release, every other operation does nothing (add returns 0).
    // Calling init on an initialised helper changes nothing.
    void init();
    // Advances the clock by deltaTime seconds and fires what is due. Non-finite deltas add no time. Called from
    // a handler of this helper, it only adds the time, which the next tick turns into jiffies.
    void tick(float deltaTime);
    // Schedules handler delay ms from now, then every cycle ms while it returns true (cycle > 0). Returns the
    // serial number, or 0 when the helper is not initialised or the handler is empty.
    std::int32_t add(std::int32_t delay, std::int32_t cycle, TimerHandler handler);
    // One-shot timer.
    std::int32_t add(std::int32_t delay, std::function<void(std::int32_t)> handler);
    // Cancels timer sn; numbers that are not live are ignored.
    void del(std::int32_t sn);
    // Drops every timer, handler and wheel.
    void release();

    std::int32_t Count() const { return static_cast<std::int32_t>(mapSnTimer.Size()); }
    // The wheel time in ms: nowTime * 1000 truncated, saturated at the int32 limits.
    std::int32_t now() const;
    // Hands out the next serial number; after the int32 maximum it starts again at 1.
    std::int32_t fetchSn();
    // n to the power m in wrapping int32 arithmetic; 1 when m <= 0.
    static std::int32_t intpow(std::int32_t n, std::int32_t m);

    bool IsInitialized() const { return !wheels.empty(); }
    std::int32_t NextSn() const { return nextSn; }
    std::int32_t JiffiesMsec() const { return jiffies_msec; }
    float JiffiesSec() const { return jiffies_sec; }
    float PileSecs() const { return pileSecs; }
    float NowTime() const { return nowTime; }
    // Level 0 is the finest; null before init and after release.
    const Wheel* GetWheel(std::int32_t level) const;
    // The live timer with that number, or null.
    const Timer* FindTimer(std::int32_t sn) const;
    // Timers that fell due and wait for their handler call.
    std::int32_t ExecuteCount() const { return executeTimers.Size(); }

private:
    void innerAdd(std::int32_t deadline, Timer* tm);
    void innerDel(Timer* tm, bool removeFromMap = true);

    std::uint64_t CountJiffies();
    void RunJiffies(std::uint64_t n);
    void TakeJiffy();
    void Carry(std::size_t level);
    void TakeCoarseSlot(std::size_t level);
    int LowestOccupiedLevel() const;
    std::uint64_t JiffiesUntilCarryInto(std::size_t level) const;
    void AdvanceHeads(std::size_t levels, std::uint64_t n);
    void Execute();

    Timer* AllocTimer();
    void FreeTimer(Timer* tm);

    std::int32_t nextSn = 0;
    std::int32_t jiffies_msec;
    float jiffies_sec = 0;
    std::vector<Wheel> wheels;
    float pileSecs = 0;
    float nowTime = 0;
    TimerMap mapSnTimer;
    TimerList executeTimers;

    std::vector<std::unique_ptr<Timer[]>> timerChunks_;  // timers are pooled; a chunk never moves
    Timer* freeTimers_ = nullptr;
    Timer* running_ = nullptr;       // the timer whose handler is being called
    std::uint64_t releaseEpoch_ = 0;  // bumped by release so a running tick notices
    bool ticking_ = false;
    bool snWrapped_ = false;  // numbers may repeat from here on
};

}  // namespace vornel::game
