#pragma once

#include <utility>
#include <vector>

#include "platform/core/Any.h"

namespace vornel::lua {

// A foreign value whose contents can be read as a sequence or as key/value pairs: a Lua table
// or a container view. Container conversions use it to copy either into a C++ container.
class SequenceSource {
public:
    virtual ~SequenceSource() = default;
    // False when the value is not a sequence (or a table).
    virtual bool ReadSequence(std::vector<Any>& out) const = 0;
    virtual bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const = 0;
};

}  // namespace vornel::lua
