/*
 * Measures throughput with a ring of time slices: Add books bytes under the slice of their arrival
 * time, and Rate sums the slices still recent enough. Old slices are never cleared by a timer;
 * they are overwritten or skipped.
 */
#include "platform/framework/download/DownloadSpeedMeter.h"

namespace vornel::fw {

namespace {

std::int64_t SliceOf(DownloadSpeedMeter::Clock::time_point t, std::chrono::milliseconds slice) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() / slice.count();
}

}  // namespace

void DownloadSpeedMeter::Add(std::int64_t bytes, Clock::time_point now) {
    if (bytes <= 0) return;
    std::int64_t slice = SliceOf(now, kSlice);
    std::lock_guard lock(mutex_);
    if (empty_) {
        slot_.fill(-1);
        empty_ = false;
    }
    auto i = static_cast<std::size_t>(slice % kSlices);
    // The entry still holds a slice at least one turn of the ring away, so its bytes must not be
    // counted again.
    if (slot_[i] != slice) {
        slot_[i] = slice;
        bytes_[i] = 0;
    }
    bytes_[i] += bytes;
}

float DownloadSpeedMeter::Rate(Clock::time_point now) const {
    std::int64_t current = SliceOf(now, kSlice);
    std::int64_t sum = 0;
    {
        std::lock_guard lock(mutex_);
        if (empty_) return 0.0f;
        for (std::size_t i = 0; i < kSlices; ++i) {
            // The age is negative when another thread added to a newer slice after this caller
            // took its time.
            std::int64_t age = current - slot_[i];
            if (slot_[i] >= 0 && age >= 0 && age < kSlices) sum += bytes_[i];
        }
    }
    if (sum == 0) return 0.0f;
    // The older slices are whole; the current one has run since its start.
    auto intoCurrent = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() -
                       current * kSlice.count();
    // At 12345 ms the slice is 123 and 45 ms old, so the span is 945 ms.
    double spanMs = static_cast<double>((kSlices - 1) * kSlice.count() + intoCurrent);
    if (spanMs <= 0.0) spanMs = 1.0;
    return static_cast<float>(static_cast<double>(sum) * 1000.0 / spanMs);
}

}  // namespace vornel::fw
