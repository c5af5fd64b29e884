#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "src/app/TimerHelper.h"

namespace vornel::game::timertest {

struct SlotRef {
    int level = 0;
    int slot = 0;
    friend bool operator==(const SlotRef&, const SlotRef&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SlotRef& s) {
        return os << "level " << s.level << " slot " << s.slot;
    }
};

// The wheel slot that holds timer sn, if any.
inline std::optional<SlotRef> Where(const TimerHelper& h, std::int32_t sn) {
    const TimerHelper::Timer* tm = h.FindTimer(sn);
    if (!tm || !tm->container) return std::nullopt;
    for (int level = 0; level < TimerHelper::kLevels; ++level) {
        const TimerHelper::Wheel* w = h.GetWheel(level);
        for (int slot = 0; slot < TimerHelper::Wheel::dial_scale; ++slot) {
            if (&w->vecDial[static_cast<std::size_t>(slot)] == tm->container) return SlotRef{level, slot};
        }
    }
    return std::nullopt;
}

// Each tick of one jiffy length completes exactly one jiffy, whatever is left over in pileSecs.
inline void StepJiffies(TimerHelper& h, int n) {
    for (int i = 0; i < n; ++i) h.tick(h.JiffiesSec());
}

// The jiffy count a single tick produces, by the wheel's own single-precision rule.
inline std::uint64_t JiffiesFor(float pileSecs, float jiffySec) {
    std::uint64_t n = 0;
    while (pileSecs >= jiffySec) {
        pileSecs -= jiffySec;
        ++n;
    }
    return n;
}

// The wheel heads as one jiffy counter.
inline std::uint64_t HeadCounter(const TimerHelper& h) {
    std::uint64_t value = 0;
    for (int level = TimerHelper::kLevels - 1; level >= 0; --level) {
        value = value * TimerHelper::Wheel::dial_scale + static_cast<std::uint64_t>(h.GetWheel(level)->head);
    }
    return value;
}

// A handler that records its calls and returns the given answers in turn (false once they run out).
class Recorder {
public:
    std::vector<std::int32_t> calls;

    TimerHandler Handler(std::vector<bool> answers = {}) {
        return [this, answers = std::move(answers), n = std::size_t{0}](std::int32_t sn) mutable {
            calls.push_back(sn);
            return n < answers.size() ? answers[n++] : false;
        };
    }
};

}  // namespace vornel::game::timertest
