/*
 * Hands out tween memory from free lists, one per block size, under a single lock. Allocate rounds
 * a request up to a size class, refills that class from a new chunk when its list is empty, and
 * pops the head; Free pushes the block back. Blocks carry no header, so Free finds the list from
 * the byte count alone, which must be the one given to Allocate.
 */
#include "platform/tween/TweenPool.h"

#include <array>
#include <mutex>
#include <vector>

namespace vornel::tween {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kClasses = 64;  // blocks up to 64 granules; bigger requests go to operator new
constexpr std::size_t kChunkBytes = 16 * 1024;

// The link is stored inside the free block itself, so it is overwritten as soon as the block is in
// use.
struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t inUse = 0;
    std::size_t freeCount = 0;
};

struct Pools {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes;
    std::vector<void*> chunks;  // never returned: the pool lives for the process
};

Pools& State() {
    static Pools* pools = new Pools;  // outlives every static that may still hold a tween
    return *pools;
}

// With a granule of 16, 40 bytes give 55 / 16 - 1 = class 2, whose blocks hold 48 bytes. Zero
// would wrap around to a huge class, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

// Call with the lock held. With a granule of 16, class 2 gets 16384 / 48 = 341 blocks from one
// chunk.
void Refill(Pools& pools, std::size_t cls) {
    const std::size_t blockBytes = (cls + 1) * kGranule;
    const std::size_t count = kChunkBytes / blockBytes > 0 ? kChunkBytes / blockBytes : 1;
    auto* chunk = static_cast<unsigned char*>(::operator new(blockBytes* count));
    pools.chunks.push_back(chunk);
    SizeClass& c = pools.classes[cls];
    // Linked so that the lowest address is handed out first.
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
        b->next = c.free;
        c.free = b;
    }
    c.freeCount += count;
}

}  // namespace

void* TweenPool::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    std::size_t cls = ClassOf(bytes);
    // Large requests bypass the lists and the counters, so BlocksInUse does not see them.
    if (cls >= kClasses) return ::operator new(bytes);
    Pools& pools = State();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[cls];
    if (!c.free) Refill(pools, cls);
    FreeBlock* b = c.free;
    c.free = b->next;
    --c.freeCount;
    ++c.inUse;
    return b;
}

void TweenPool::Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0) bytes = 1;
    std::size_t cls = ClassOf(bytes);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    Pools& pools = State();
    std::lock_guard lock(pools.mutex);
    SizeClass& c = pools.classes[cls];
    auto* b = static_cast<FreeBlock*>(p);
    // Last in, first out: the next request of this class gets this block again.
    b->next = c.free;
    c.free = b;
    ++c.freeCount;
    --c.inUse;
}

std::size_t TweenPool::BlocksInUse() {
    Pools& pools = State();
    std::lock_guard lock(pools.mutex);
    std::size_t n = 0;
    for (const auto& c : pools.classes) n += c.inUse;
    return n;
}

std::size_t TweenPool::BlocksFree() {
    Pools& pools = State();
    std::lock_guard lock(pools.mutex);
    std::size_t n = 0;
    for (const auto& c : pools.classes) n += c.freeCount;
    return n;
}

}  // namespace vornel::tween
