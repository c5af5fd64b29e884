#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Type.h"
#include "platform/luabind/SequenceSource.h"

namespace vornel::bt {

// A list or table written in an asset, before it is known which C++ type it becomes. It travels inside an
// Any as a foreign value; As() turns it into the value a member or variable of a given type expects.
class Literal final : public ForeignValue, public lua::SequenceSource {
public:
    static Any List(std::vector<Any> items);
    static Any Table(std::vector<std::pair<std::string, Any>> fields);
    // The literal inside v, or null when v is not one.
    static const Literal* Of(const Any& v);

    // Converts nested literals for a member of kind `target`: lists element by element, tables into a new
    // reflected object or value whose fields are set by name, enum names into their numbers. Other values are
    // returned unchanged. Throws AnyError naming the element or field that does not fit.
    static Any As(const Any& literal, const ParamInfo& target);

    bool IsList() const { return isList_; }
    const std::vector<Any>& Items() const { return items_; }
    const std::vector<std::pair<std::string, Any>>& Fields() const { return fields_; }

    bool Equals(const ForeignValue& other) const override { return this == &other; }
    std::string Describe() const override { return isList_ ? "list literal" : "table literal"; }
    bool ReadSequence(std::vector<Any>& out) const override;
    bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const override;

private:
    bool isList_ = true;
    std::vector<Any> items_;
    std::vector<std::pair<std::string, Any>> fields_;
};

}  // namespace vornel::bt
