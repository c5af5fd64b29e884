#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace vornel::fw {

// Bytes per second over the last second, from amounts added as they arrive. The second is kept as
// ten slices of 100 ms; the rate divides what the slices hold by the time they span. Safe from any
// thread.
class DownloadSpeedMeter {
public:
    using Clock = std::chrono::steady_clock;

    void Add(std::int64_t bytes, Clock::time_point now);
    float Rate(Clock::time_point now) const;

private:
    static constexpr int kSlices = 10;
    static constexpr std::chrono::milliseconds kSlice{100};

    mutable std::mutex mutex_;
    std::array<std::int64_t, kSlices> bytes_{};
    std::array<std::int64_t, kSlices> slot_{};  // the slice number each entry holds, -1 for none
    bool empty_ = true;
};

}  // namespace vornel::fw
