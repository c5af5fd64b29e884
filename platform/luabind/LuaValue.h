#pragma once

#include <string>

#include "platform/core/Any.h"
#include "platform/luabind/LuaRef.h"
#include "platform/luabind/SequenceSource.h"

namespace vornel::lua {

// A Lua value kept inside an Any as it is (tables, functions, light userdata, coroutines):
// pushing it back gives the very same Lua value.
class LuaValue final : public ForeignValue, public SequenceSource {
public:
    explicit LuaValue(LuaRef ref) : ref_(std::move(ref)) {}

    const LuaRef& Ref() const { return ref_; }

    // The Lua value held by an Any, or an empty reference.
    static LuaRef RefOf(const Any& v);

    bool Equals(const ForeignValue& other) const override;
    std::string Describe() const override;
    bool ReadSequence(std::vector<Any>& out) const override;
    bool ReadPairs(std::vector<std::pair<Any, Any>>& out) const override;

private:
    LuaRef ref_;
};

}  // namespace vornel::lua
