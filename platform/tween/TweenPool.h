#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace vornel::tween {

// Memory for tweens: blocks of a few fixed sizes carved from chunks and kept on free lists, so making and
// dropping tweens reuses memory, and tweens made together lie together (the per-frame walk stays on
// neighbouring cache lines). The pool lives for the whole process. A lock makes a drop on another thread safe.
class TweenPool {
public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* p, std::size_t bytes) noexcept;

    // Blocks in use and blocks kept free, over all sizes (for tests and benchmarks).
    static std::size_t BlocksInUse();
    static std::size_t BlocksFree();

    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned tween");
            return static_cast<T*>(Allocate(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
        template <class U>
        friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
            return true;
        }
    };

    // A shared object whose control block and body come from the pool.
    template <class T, class... A>
    static std::shared_ptr<T> Make(A&&... args) {
        return std::allocate_shared<T>(Allocator<T>{}, std::forward<A>(args)...);
    }
};

}  // namespace vornel::tween
