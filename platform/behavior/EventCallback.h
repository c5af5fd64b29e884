#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Any.h"

namespace vornel::bt {

// A callback with an identity, so that removing a callback removes exactly the one that equals it. The
// identity is either an (owner, key) pair given with a plain function, or the callable itself for callables
// that compare with == (a Lua handler compares by raw equality of its function).
template <class... A>
class EventCallback {
public:
    EventCallback() = default;
    EventCallback(const void* owner, std::function<void(A...)> fn, std::uintptr_t key = 0)
        : holder_(std::make_shared<Keyed>(owner, key, std::move(fn))) {}
    template <class H>
        requires(!std::same_as<std::remove_cvref_t<H>, EventCallback> &&
                 std::invocable<const std::remove_cvref_t<H>&, A...> && std::equality_comparable<std::remove_cvref_t<H>>)
    EventCallback(H&& handler)  // NOLINT: converting on purpose, handlers are passed as they are
        : holder_(std::make_shared<Callable<std::remove_cvref_t<H>>>(std::forward<H>(handler))) {}

    explicit operator bool() const { return holder_ != nullptr; }
    void operator()(A... args) const {
        if (holder_) holder_->Call(args...);
    }

    friend bool operator==(const EventCallback& a, const EventCallback& b) {
        if (!a.holder_ || !b.holder_) return a.holder_ == b.holder_;
        return a.holder_->Equals(*b.holder_);
    }

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual void Call(A... args) const = 0;
        virtual bool Equals(const Holder& other) const = 0;
    };
    struct Keyed final : Holder {
        Keyed(const void* o, std::uintptr_t k, std::function<void(A...)> f) : owner(o), key(k), fn(std::move(f)) {}
        void Call(A... args) const override {
            if (fn) fn(args...);
        }
        bool Equals(const Holder& other) const override {
            auto* k = dynamic_cast<const Keyed*>(&other);
            return k && k->owner == owner && k->key == key;
        }
        const void* owner;
        std::uintptr_t key;
        std::function<void(A...)> fn;
    };
    template <class H>
    struct Callable final : Holder {
        explicit Callable(H h) : handler(std::move(h)) {}
        void Call(A... args) const override { handler(args...); }
        bool Equals(const Holder& other) const override {
            auto* c = dynamic_cast<const Callable*>(&other);
            return c && c->handler == handler;
        }
        H handler;
    };

    std::shared_ptr<const Holder> holder_;
};

// Handlers of tree events by argument count.
using EventHandler0 = EventCallback<>;
using EventHandler1 = EventCallback<const Any&>;
using EventHandler2 = EventCallback<const Any&, const Any&>;
using EventHandler3 = EventCallback<const Any&, const Any&, const Any&>;

}  // namespace vornel::bt
