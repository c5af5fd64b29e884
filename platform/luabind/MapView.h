/*
 * Gives code that knows only Any access to a C++ map, converting keys and values through
 * AnyConvert at each call. An owned copy points items_ at its own map; a live view points it at a
 * field and shares the owner, which keeps that memory valid. The methods that touch entries go
 * through Items(), so a live view throws once its owner is destroyed.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerView.h"

namespace vornel::lua {

// View of a std::map or std::unordered_map, owned copy or live field view (see SequenceView).
template <class Map>
class MapView final : public ContainerView {
public:
    using Key = typename Map::key_type;
    using Mapped = typename Map::mapped_type;

    explicit MapView(Map items) : own_(std::move(items)), items_(&own_) {}
    MapView(std::shared_ptr<Object> owner, Map* field) : owner_(std::move(owner)), items_(field) {}

    Map& Items() const {
        if (owner_ && owner_->IsDestroyed()) throw AnyError("the owner of this Map has been destroyed");
        return *items_;
    }

    Shape GetShape() const override { return Shape::Map; }
    std::size_t Count() const override { return Items().size(); }
    // Live views of one field report the same address, while an owned copy is identical only to
    // itself.
    const void* Identity() const override { return owner_ ? static_cast<const void*>(items_) : this; }

    bool Find(const Any& key, Any& value) const override {
        const Map& items = Items();
        auto it = items.find(AnyConvert<Key>::From(key));
        if (it == items.end()) return false;
        value = AnyConvert<Mapped>::To(it->second);
        return true;
    }
    void Put(const Any& key, const Any& value) override {
        Items().insert_or_assign(AnyConvert<Key>::From(key), AnyConvert<Mapped>::From(value));
    }
    bool Erase(const Any& key) override { return Items().erase(AnyConvert<Key>::From(key)) > 0; }
    // The keys are copied out, so the map may change while a caller walks them.
    std::vector<Any> Keys() const override {
        std::vector<Any> keys;
        for (const auto& kv : Items()) keys.push_back(AnyConvert<Key>::To(kv.first));
        return keys;
    }
    void Clear() override { Items().clear(); }

    bool ReadSequence(std::vector<Any>&) const override { return false; }
    bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const override {
        for (const auto& kv : Items()) out.emplace_back(AnyConvert<Key>::To(kv.first), AnyConvert<Mapped>::To(kv.second));
        return true;
    }

private:
    std::shared_ptr<Object> owner_;
    Map own_;
    // For an owned copy this points into the view itself, so the view must stay where it was
    // built.
    Map* items_;
};

}  // namespace vornel::lua
