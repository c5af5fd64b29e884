#pragma once

#include <cstddef>
#include <new>
#include <span>

#include "platform/core/Any.h"

namespace vornel::lua {

// The argument slots of one bound call. Up to kInline slots live inside the buffer, so ordinary
// calls allocate nothing, and only the slots a call fills are ever constructed or destroyed.
class ArgBuffer {
public:
    static constexpr std::size_t kInline = 8;

    explicit ArgBuffer(std::size_t capacity)
        : data_(capacity <= kInline ? Inline() : static_cast<Any*>(::operator new(capacity * sizeof(Any)))) {}
    ~ArgBuffer() {
        // Scalars own nothing, so their destructors are skipped; that is most arguments.
        for (std::size_t i = size_; i > 0; --i)
            if (data_[i - 1].GetKind() > Any::Kind::Float) data_[i - 1].~Any();
        if (data_ != Inline()) ::operator delete(data_);
    }
    ArgBuffer(const ArgBuffer&) = delete;
    ArgBuffer& operator=(const ArgBuffer&) = delete;

    // Fills the next slot with what `make` returns, constructed in place; `make` may throw.
    template <class Make>
    void Emplace(Make&& make) {
        ::new (static_cast<void*>(data_ + size_)) Any(make());
        ++size_;
    }
    void EmplaceNone() {
        ::new (static_cast<void*>(data_ + size_)) Any();
        ++size_;
    }

    std::span<Any> Span() { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    const Any& operator[](std::size_t i) const { return data_[i]; }

private:
    Any* Inline() { return reinterpret_cast<Any*>(inline_); }

    alignas(Any) unsigned char inline_[kInline * sizeof(Any)];
    Any* data_;
    std::size_t size_ = 0;
};

}  // namespace vornel::lua
