#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Any.h"
#include "platform/luabind/SequenceSource.h"

namespace vornel::lua {

// A script-facing view of a C++ array, list or map. Elements travel as Any and are converted
// to the element type on the way in (AnyError when they do not fit).
class ContainerView : public ForeignValue, public SequenceSource {
public:
    enum class Shape { Array, List, Map };

    virtual Shape GetShape() const = 0;
    virtual std::size_t Count() const = 0;
    // Identity of the viewed container: the same container gives the same script value.
    virtual const void* Identity() const { return this; }

    // Arrays and lists, 0-based; the caller checks the index range.
    virtual Any At(std::size_t) const { return {}; }
    virtual void SetAt(std::size_t, const Any&) {}
    virtual void Insert(std::size_t, const Any&) {}
    virtual void RemoveAt(std::size_t) {}
    // Index of the first element equal to the value, or -1.
    virtual std::ptrdiff_t IndexOf(const Any&) const { return -1; }

    // Maps.
    virtual bool Find(const Any&, Any&) const { return false; }
    virtual void Put(const Any&, const Any&) {}
    virtual bool Erase(const Any&) { return false; }
    virtual std::vector<Any> Keys() const { return {}; }

    virtual void Clear() = 0;

    const char* ShapeName() const {
        switch (GetShape()) {
            case Shape::Array: return "Array";
            case Shape::List: return "List";
            case Shape::Map: return "Map";
        }
        return "?";
    }
    bool Equals(const ForeignValue& other) const override {
        auto* v = dynamic_cast<const ContainerView*>(&other);
        return v && v->Identity() == Identity();
    }
    std::string Describe() const override { return ShapeName(); }
};

}  // namespace vornel::lua
