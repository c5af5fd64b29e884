/*
 * Replaces the program's operator new and, while watching is on, keeps the largest size requested
 * on any thread.
 */
#include "tests/net/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};

void Note(std::size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    Note(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vornel::game::test {

void AllocationProbe::Start() {
    largest = 0;
    watching = true;
}

std::size_t AllocationProbe::Stop() {
    watching = false;
    return largest;
}

}  // namespace vornel::game::test
