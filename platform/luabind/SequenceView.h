#pragma once

#include <memory>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerView.h"

namespace vornel::lua {

// View of a std::vector (or Array): either an owned copy or a live view of a field of a
// reference object, which it keeps alive and refuses to touch once the owner is destroyed.
template <class Vec>
class SequenceView final : public ContainerView {
public:
    using Element = typename Vec::value_type;

    SequenceView(Vec items, Shape shape) : own_(std::move(items)), items_(&own_), shape_(shape) {}
    SequenceView(std::shared_ptr<Object> owner, Vec* field, Shape shape)
        : owner_(std::move(owner)), items_(field), shape_(shape) {}

    Vec& Items() const {
        if (owner_ && owner_->IsDestroyed()) throw AnyError(std::string("the owner of this ") + ShapeName() +
                                                            " has been destroyed");
        return *items_;
    }

    Shape GetShape() const override { return shape_; }
    std::size_t Count() const override { return Items().size(); }
    const void* Identity() const override { return owner_ ? static_cast<const void*>(items_) : this; }

    Any At(std::size_t i) const override { return AnyConvert<Element>::To(Items()[i]); }
    void SetAt(std::size_t i, const Any& v) override { Items()[i] = AnyConvert<Element>::From(v); }
    void Insert(std::size_t i, const Any& v) override {
        Vec& items = Items();
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), AnyConvert<Element>::From(v));
    }
    void RemoveAt(std::size_t i) override {
        Vec& items = Items();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::ptrdiff_t IndexOf(const Any& v) const override {
        const Vec& items = Items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (AnyConvert<Element>::To(items[i]) == v) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    void Clear() override { Items().clear(); }

    bool ReadSequence(std::vector<Any>& out) const override {
        const Vec& items = Items();
        out.reserve(items.size());
        for (const auto& e : items) out.push_back(AnyConvert<Element>::To(e));
        return true;
    }
    bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const override {
        const Vec& items = Items();
        // Filled in place: g++ 12 warns falsely about a pair built from two temporaries here.
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto& pair = out.emplace_back();
            pair.first = Any(i);
            pair.second = AnyConvert<Element>::To(items[i]);
        }
        return true;
    }

private:
    std::shared_ptr<Object> owner_;
    Vec own_;
    Vec* items_;
    Shape shape_;
};

}  // namespace vornel::lua
