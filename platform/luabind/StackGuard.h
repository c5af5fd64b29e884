#pragma once

#include <lua.hpp>

namespace vornel::lua {

// Restores the stack top when a C++ scope ends, also by an exception.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    StackGuard(lua_State* L, int top) : L_(L), top_(top) {}
    ~StackGuard() { lua_settop(L_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    int Top() const { return top_; }

private:
    lua_State* L_;
    int top_;
};

}  // namespace vornel::lua
