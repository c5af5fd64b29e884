#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Any.h"
#include "platform/luabind/LuaFunction.h"
#include "platform/luabind/LuaRef.h"

namespace vornel::lua {

// A reference to a Lua table. Get and Set honour metamethods (and raise their errors as
// LuaError); the Raw operations do not. An empty LuaTable reads as nil and ignores writes.
class LuaTable : public LuaRef {
public:
    LuaTable() = default;
    // An empty table reference when the value is not a table.
    explicit LuaTable(const LuaRef& ref);

    Any Get(const std::string& key) const;
    void Set(const std::string& key, const Any& value) const;
    Any RawGet(const std::string& key) const;
    Any RawGet(std::int64_t index) const;
    void RawSet(const std::string& key, const Any& value) const;
    void RawSet(std::int64_t index, const Any& value) const;

    // The field as a table or function; empty when it holds something else.
    LuaTable GetTable(const std::string& key) const;
    LuaFunction GetFunction(const std::string& key) const;

    LuaTable Metatable() const;
    void SetMetatable(const LuaTable& mt) const;  // an empty table removes the metatable

    std::size_t Length() const;  // raw length of the sequence part
    // Raw traversal in Lua's order.
    void ForEach(const std::function<void(const Any& key, const Any& value)>& visit) const;
};

}  // namespace vornel::lua
