/*
 * Plugs the container types into AnyConvert. To and View wrap a container in a SequenceView or
 * MapView held by the Any, To from the container itself and View from an owner and a pointer to
 * its field. From finds the source behind the Any, copies the items directly when the container
 * type is the same, and otherwise converts element by element with the element's own AnyConvert,
 * so nested containers recurse.
 */
#pragma once

// Conversions of arrays (lua::Array), lists (std::vector) and maps (std::map, std::unordered_map)
// to and from Any. They travel as container views; a Lua table, a view or any other
// SequenceSource converts back into a C++ container by copy.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Array.h"
#include "platform/luabind/MapView.h"
#include "platform/luabind/SequenceView.h"

namespace vornel {

namespace lua::detail {

// The returned pointer is borrowed from the value inside the Any and must not outlive it. Any
// other kind of value throws, naming what was expected.
inline const SequenceSource* SourceOf(const Any& v, const char* expected) {
    if (v.GetKind() == Any::Kind::Foreign)
        if (auto* s = dynamic_cast<const SequenceSource*>(v.AsForeign().get())) return s;
    throw AnyError(std::string(expected) + " expected, got " + Any::KindName(v.GetKind()));
}

template <class Vec>
Vec SequenceFrom(const Any& v, const char* expected) {
    using T = typename Vec::value_type;
    // None converts to an empty container, not to an error.
    if (v.IsNone()) return {};
    const SequenceSource* src = SourceOf(v, expected);
    // Matches the exact container type. A view of Array<int> read as std::vector<int> takes the
    // longer path below.
    if (auto* same = dynamic_cast<const SequenceView<Vec>*>(src)) return same->Items();
    std::vector<Any> items;
    if (!src->ReadSequence(items)) throw AnyError(std::string(expected) + " expected, got a table that is not a sequence");
    Vec out;
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            out.push_back(AnyConvert<T>::From(items[i]));
        } catch (const AnyError& e) {
            // Positions count from 1 as in Lua. In a list of lists the prefixes add up, as in
            // "element 2: element 3: ...".
            throw AnyError("element " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return out;
}

template <class Map>
Map MapFrom(const Any& v) {
    if (v.IsNone()) return {};
    const SequenceSource* src = SourceOf(v, "map");
    if (auto* same = dynamic_cast<const MapView<Map>*>(src)) return same->Items();
    std::vector<std::pair<Any, Any>> pairs;
    if (!src->ReadPairs(pairs)) throw AnyError("map expected");
    Map out;
    for (const auto& [k, value] : pairs) {
        try {
            // If two keys convert to the same C++ key, the later pair replaces the earlier one.
            out.insert_or_assign(AnyConvert<typename Map::key_type>::From(k),
                                 AnyConvert<typename Map::mapped_type>::From(value));
        } catch (const AnyError& e) {
            throw AnyError("entry '" + k.ToString() + "': " + e.what());
        }
    }
    return out;
}

inline Any ViewAny(std::shared_ptr<ContainerView> view) { return Any(std::shared_ptr<ForeignValue>(std::move(view))); }

}  // namespace lua::detail

// Byte vectors are excluded here and need an AnyConvert of their own.
template <class T>
struct AnyConvert<std::vector<T>, std::enable_if_t<!std::is_same_v<T, std::uint8_t>>> {
    using Vec = std::vector<T>;
    static constexpr ValueType kind = ValueType::List;
    // Reports the element's type, not the container's.
    static const TypeInfo* Type() { return AnyConvert<T>::Type(); }
    static Any To(const Vec& v) {
        return lua::detail::ViewAny(std::make_shared<lua::SequenceView<Vec>>(v, lua::ContainerView::Shape::List));
    }
    static Any View(std::shared_ptr<Object> owner, Vec* field) {
        return lua::detail::ViewAny(
            std::make_shared<lua::SequenceView<Vec>>(std::move(owner), field, lua::ContainerView::Shape::List));
    }
    static Vec From(const Any& v) { return lua::detail::SequenceFrom<Vec>(v, "list"); }
};

// Needs its own specialization, because a class derived from std::vector does not match the one
// above.
template <class T>
struct AnyConvert<lua::Array<T>> {
    using Vec = lua::Array<T>;
    static constexpr ValueType kind = ValueType::Array;
    static const TypeInfo* Type() { return AnyConvert<T>::Type(); }
    static Any To(const Vec& v) {
        return lua::detail::ViewAny(std::make_shared<lua::SequenceView<Vec>>(v, lua::ContainerView::Shape::Array));
    }
    static Any View(std::shared_ptr<Object> owner, Vec* field) {
        return lua::detail::ViewAny(
            std::make_shared<lua::SequenceView<Vec>>(std::move(owner), field, lua::ContainerView::Shape::Array));
    }
    static Vec From(const Any& v) { return lua::detail::SequenceFrom<Vec>(v, "array"); }
};

namespace lua::detail {
// Shared by both map specializations below, which inherit it. Type() reports the mapped type; the
// key type is not reported.
template <class Map>
struct MapConvert {
    static constexpr ValueType kind = ValueType::Map;
    static const TypeInfo* Type() { return AnyConvert<typename Map::mapped_type>::Type(); }
    static Any To(const Map& m) { return lua::detail::ViewAny(std::make_shared<lua::MapView<Map>>(m)); }
    static Any View(std::shared_ptr<Object> owner, Map* field) {
        return lua::detail::ViewAny(std::make_shared<lua::MapView<Map>>(std::move(owner), field));
    }
    static Map From(const Any& v) { return lua::detail::MapFrom<Map>(v); }
};
}  // namespace lua::detail

template <class K, class V, class C, class A>
struct AnyConvert<std::map<K, V, C, A>> : lua::detail::MapConvert<std::map<K, V, C, A>> {};

template <class K, class V, class H, class E, class A>
struct AnyConvert<std::unordered_map<K, V, H, E, A>> : lua::detail::MapConvert<std::unordered_map<K, V, H, E, A>> {};

}  // namespace vornel
